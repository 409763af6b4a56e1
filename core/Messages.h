#pragma once

#include "Services.h"
#include "StringTable.h"

#include <fmt/printf.h>

#include <string>
#include <utility>

namespace velmoran {

// Fills a printf-style string-table entry (%s, %i, %%). fmt::sprintf checks the
// argument types at run time, so a table text never meets a C varargs call.
template <typename... Args>
std::string formatMessage(MessageId id, Args&&... args)
{
    return fmt::sprintf(loadString(id), std::forward<Args>(args)...);
}

// Shows entry `id` in the given style.
inline void showMessage(Services& ui, MessageId id, MessageStyle style = kJobMessage)
{
    ui.showMessage(id, loadString(id), style);
}

// Shows entry `id` about the file at `path` that could not be opened or created for the
// reason `error` (errno right after the failed call).
inline void showFileMessage(Services& ui, MessageId id, FileAction action, const std::string& path, int error)
{
    ui.showFileMessage(id, loadString(id), kJobMessage, action, path, error);
}

} // namespace velmoran
