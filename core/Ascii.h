#pragma once

#include <string_view>

namespace velmoran {

// Letter case is ignored for the ASCII letters only: the other bytes of a UTF-8 name are
// compared as they are, whatever the locale.
constexpr char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

constexpr bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

constexpr bool endsWithIgnoringAsciiCase(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && equalsIgnoringAsciiCase(s.substr(s.size() - suffix.size()), suffix);
}

// True when `needle` occurs anywhere in `s`, letter case ignored.
constexpr bool containsIgnoringAsciiCase(std::string_view s, std::string_view needle)
{
    for (std::size_t i = 0; i + needle.size() <= s.size(); ++i) {
        if (equalsIgnoringAsciiCase(s.substr(i, needle.size()), needle))
            return true;
    }
    return false;
}

} // namespace velmoran
