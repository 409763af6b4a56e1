#pragma once

#include "Command.h"
#include "TerminalServices.h"
#include "JobState.h"
#include "MessageIds.h"

#include <optional>
#include <string>

namespace velmoran::cli {

// What the commands do alike around the workflow: the services for this run, a refusal
// with its message, the questions about an unsupported carrier and an existing file.

// Questions are asked when standard input is a terminal that no password is read from;
// progress is drawn when standard error is a terminal and --quiet was not given.
TerminalServices makeServices(const CommonOptions& options);

// Shows message `id` and returns kExitFailed; msg::kNone (a check that passed) returns nothing.
std::optional<int> refuse(TerminalServices& ui, MessageId id);

// As refuse, for the check of the file at `path`: when the message says that the file
// cannot be opened or created, a second line names it with the system's reason (the
// errno the check left).
std::optional<int> refuseFile(TerminalServices& ui, MessageId id, const std::string& path);

// Gives an unsupported carrier its geometry: from --bits/--header, else asked on the
// terminal after the question `questionId` (formatted with the carrier's path), else a
// usage error naming the two options. `headerEmptyId` is the page's message for an empty
// header size. The header size must leave at least one byte of the carrier.
std::optional<int> settleUnsupported(JobState& state, TerminalServices& ui, const GeometryOptions& geometry,
                                     MessageId questionId, MessageId headerEmptyId);

// Lets an existing `path` be overwritten: --force, or Yes on the terminal. Without either
// the file is refused (No) or the run ends with a usage error naming --force.
std::optional<int> confirmOverwrite(TerminalServices& ui, const std::string& path, bool force);

// The exit status after the workflow refused something: a usage error when a question
// stayed unanswered for want of an option, a failure otherwise.
int refusedStatus(const TerminalServices& ui);

} // namespace velmoran::cli
