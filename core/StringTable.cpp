#include "StringTable.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace velmoran {
namespace {

struct Entry {
    int id;
    std::string_view text;
};

// Sorted by number.
constexpr Entry kTable[] = {
    {124, "Carrier file can not be opened."},
    {180, "Error (compression)"},
    {223, "The file to encrypt could not be opened."},
    {224, "The Velmoran Encrypted File could not be created."},
    {225, "The data file could not be opened."},
    {226, "The carrier file could not be opened for reading."},
    {227, "The carrier file could not be opened for writing."},
    {228, "Tempfile could not be opened"},
    {229, "File to hide could not be opened"},

    {1001, "Decompression error"},
    {1002, "File to restore can not be opened"},

    {1100, "The carrier file ends before all of the data could be hidden in it. The data file was kept."},
    {1101, "Velmoran could not write to \"%s\" (%s)."},
    {1102, "The data file is 4 GB or larger. Velmoran can hide or encrypt files of at most 4294967295 bytes."},
    {1103, "The data file has changed since it was chosen. Please choose it again."},
    {1104, "The Velmoran Encrypted File can not be opened."},
    {1105, "The hidden data is damaged or incomplete."},
    {1106, "Velmoran could not read \"%s\" (%s)."},
    {1107, "The carrier file could not be replaced by the new text (%s). It was left as it was."},
};

} // namespace

std::string loadString(int id)
{
    const auto it = std::lower_bound(std::begin(kTable), std::end(kTable), id,
                                     [](const Entry& e, int wanted) { return e.id < wanted; });
    if (it == std::end(kTable) || it->id != id)
        return {};
    return std::string(it->text);
}

} // namespace velmoran
