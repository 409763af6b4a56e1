#pragma once

#include "Services.h"

#include <string>
#include <vector>

namespace velmoran::test {

// Services for work that nobody watches (benchmarks, fuzz targets): nothing is shown, the
// numbers of the messages and questions are kept so that a failed run is noticed, and every
// question is answered No (or Cancel).
class QuietServices : public Services {
public:
    std::vector<MessageId> shown;

    void showMessage(MessageId id, const std::string&, MessageStyle) override { shown.push_back(id); }
    bool askYesNo(MessageId id, const std::string&, MessageStyle) override
    {
        shown.push_back(id);
        return false;
    }
    Answer askYesNoCancel(MessageId id, const std::string&, MessageStyle) override
    {
        shown.push_back(id);
        return Answer::Cancel;
    }
};

} // namespace velmoran::test
