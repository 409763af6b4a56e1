#pragma once

#include "Services.h"

#include <QString>

namespace velmoran {

// What a progress page shows of a running job sequence: the job line's text, the look
// of each step line, the bar, and "Finished." at the end.
class JobStepsView {
public:
    virtual ~JobStepsView() = default;
    virtual void setJobLabel(const QString& text) = 0;
    virtual void setStepState(JobStep step, StepState state) = 0;
    virtual void setProgress(int percent) = 0;
    virtual void showFinished() = 0;
};

} // namespace velmoran
