#pragma once

namespace velmoran {

// How a job ended. A failed job has reported why through the services.
enum class JobResult {
    Done,
    Failed,
};

} // namespace velmoran
