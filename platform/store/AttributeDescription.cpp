/*
 * Maps each attribute type to and from its stored name through one table of five pairs.
 */
#include "AttributeDescription.h"

#include <array>
#include <utility>

namespace {
const std::array<std::pair<AttributeDescription::Type, const char *>, 5> names = {{
    {AttributeDescription::Type::Integer, "integer"},
    {AttributeDescription::Type::Text, "text"},
    {AttributeDescription::Type::Data, "data"},
    {AttributeDescription::Type::Date, "date"},
    {AttributeDescription::Type::ArchivedArray, "archivedArray"},
}};
} // namespace

QString AttributeDescription::typeName(Type type)
{
    // A linear scan; a type not in the table gives an empty string.
    for (const auto &[t, name] : names) {
        if (t == type)
            return QString::fromLatin1(name);
    }
    return {};
}

bool AttributeDescription::typeFromName(const QString &name, Type *type)
{
    // The match is exact and case-sensitive; with no match *type is left as it was and the answer
    // is false.
    for (const auto &[t, n] : names) {
        if (name == QLatin1String(n)) {
            *type = t;
            return true;
        }
    }
    return false;
}
