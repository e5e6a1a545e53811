// The leading-number reader behind every number typed or stored as text, checked
// against the C library's reading of the same ASCII text.

#include "FuzzWorld.h"

#include "TextNumber.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

QList<QByteArray> fuzzSeeds()
{
    return {"12", "  -3 Reps", "+0042", "2147483648", "-99999999999999999999", "1.5e3kg", "-.5", "e5", ""};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    const int whole = TextNumber::intValue(text);
    TextNumber::floatValue(text);

    // Plain ASCII without zero bytes reads as strtoll reads it, clamped to 32 bits.
    if (!std::all_of(bytes.begin(), bytes.end(), [](char c) { return c > 0; }))
        return 0;
    const std::string ascii(bytes.constData(), size_t(bytes.size()));
    const char *start = ascii.c_str();
    while (*start == ' ' || (*start >= '\t' && *start <= '\r'))
        ++start;
    // Without a digit after the optional sign both read 0, and strtoll's own cases
    // (no digits at all) need no comparison.
    const char *digits = start + (*start == '+' || *start == '-');
    if (*digits < '0' || *digits > '9')
        return 0;
    const long long expected = std::strtoll(start, nullptr, 10);
    const int clamped = int(std::clamp<long long>(expected, INT_MIN, INT_MAX));
    if (whole != clamped)
        qFatal("\"%s\" reads as %d, not %d", ascii.c_str(), whole, clamped);
    return 0;
}
