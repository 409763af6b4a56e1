#include "CliWording.h"

#include <string_view>

namespace velmoran::cli {
namespace {

// The wizard's sentences, each as the string table spells it.
constexpr std::string_view kWizardSentences[] = {
    "Try using the 'Browse' button to choose a correct filename.",
    "Click 'OK' and choose another file.",
    "Remember that if you selected the option \"Backup carrier file\" the backup will be created after the "
    "conversion has been done.",
    "Return to the previous page by pressing the 'Back' button and choose a larger carrier file.",
    "Press 'Next' to go on.",
    "Click 'Next' to start the process or 'Cancel' to abort.",
};

// Removes `sentence` and the space or line break that joined it to the text before it
// (or, at the start, the one after it).
void removeSentence(std::string& text, std::string_view sentence)
{
    for (std::size_t at; (at = text.find(sentence)) != std::string::npos;) {
        std::size_t begin = at;
        std::size_t end = at + sentence.size();
        if (begin > 0 && (text[begin - 1] == '\n' || text[begin - 1] == ' '))
            --begin;
        else if (end < text.size() && (text[end] == '\n' || text[end] == ' '))
            ++end;
        text.erase(begin, end - begin);
    }
}

} // namespace

std::string commandLineWording(const std::string& text)
{
    std::string shown = text;
    for (const std::string_view sentence : kWizardSentences)
        removeSentence(shown, sentence);
    return shown;
}

} // namespace velmoran::cli
