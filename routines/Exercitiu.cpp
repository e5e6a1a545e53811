/*
 * Converts exercises between the dictionary form and Exercitiu objects: fromDictionary reads each
 * property through two lenient helpers, and dictionary writes them back under the same keys.
 */
#include "Exercitiu.h"

#include "DictionaryValues.h"

namespace {
// Keeps the text elements of the array under key, in order; when DictionaryValues::array finds no
// array the list is empty, and non-text elements are dropped, so ["a", 3, "b"] becomes ["a", "b"].
QStringList texts(const QVariantMap &dictionary, const QString &key)
{
    QStringList result;
    for (const QVariant &value : DictionaryValues::array(dictionary, key).value_or(QVariantList())) {
        if (const std::optional<QString> text = DictionaryValues::text(value))
            result.append(*text);
    }
    return result;
}

// A missing or non-text value gives an empty string, so no text property stays unset.
QString text(const QVariantMap &dictionary, const QString &key)
{
    return DictionaryValues::text(dictionary, key).value_or(QString());
}
} // namespace

std::shared_ptr<Exercitiu> Exercitiu::fromDictionary(const QVariantMap &dictionary)
{
    // timesAddedInCustom and numberOfRepetitions are not read from the dictionary and keep their
    // defaults, 0 and an empty string.
    auto exercise = std::make_shared<Exercitiu>();
    exercise->descriere = text(dictionary, QStringLiteral("descriere"));
    exercise->equipment = text(dictionary, QStringLiteral("equipment"));
    exercise->imagePng = text(dictionary, QStringLiteral("imagePng"));
    exercise->level = text(dictionary, QStringLiteral("level"));
    exercise->mainMuscle = texts(dictionary, QStringLiteral("mainMuscle"));
    exercise->secondaryMuscle = texts(dictionary, QStringLiteral("secondaryMuscle"));
    exercise->titleText = text(dictionary, QStringLiteral("titleText"));
    exercise->videoLink = text(dictionary, QStringLiteral("videoLink"));
    exercise->type = texts(dictionary, QStringLiteral("type"));
    // Assigned as DictionaryValues::number returns it, so an element without an identifier leaves
    // entity_id empty.
    exercise->entity_id = DictionaryValues::number(dictionary, QStringLiteral("entity_id"));
    return exercise;
}

QVariantMap Exercitiu::dictionary() const
{
    QVariantMap dictionary{
        {QStringLiteral("descriere"), descriere},
        {QStringLiteral("equipment"), equipment},
        {QStringLiteral("imagePng"), imagePng},
        {QStringLiteral("level"), level},
        {QStringLiteral("mainMuscle"), mainMuscle},
        {QStringLiteral("secondaryMuscle"), secondaryMuscle},
        {QStringLiteral("titleText"), titleText},
        {QStringLiteral("videoLink"), videoLink},
        {QStringLiteral("type"), type},
    };
    // The key is added only when an identifier is set, so an exercise without one has no entity_id
    // entry rather than a null value; the nine other keys are always present.
    if (entity_id)
        dictionary.insert(QStringLiteral("entity_id"), *entity_id);
    return dictionary;
}
