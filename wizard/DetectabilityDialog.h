#pragma once

#include "Detectability.h"

#include <QDialog>

namespace velmoran {

// The Details dialog of the hide finish page: the lowest-bit plane of the channel the
// hide changed most, before and after, side by side, and every channel's measures.
class DetectabilityDialog : public QDialog {
    Q_OBJECT

public:
    DetectabilityDialog(const HideDetectability& detectability, QWidget* parent);
};

} // namespace velmoran
