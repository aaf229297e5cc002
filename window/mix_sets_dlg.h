// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <filesystem>
#include <vector>

class QCheckBox;

// The recording sets with a check box each, in a scrolling list, the mixed ones ticked: OK takes
// the ticked ones.
class CMixSetsDlg : public QDialog {
    Q_OBJECT
public:
    CMixSetsDlg(const std::vector<std::filesystem::path>& sets,
                const std::vector<std::filesystem::path>& mixed, QWidget* parent);

    // The sets ticked, in the list's order.
    std::vector<std::filesystem::path> Chosen() const;

    const std::vector<QCheckBox*>& Boxes() const { return m_boxes; }

private:
    std::vector<std::filesystem::path> m_sets;
    std::vector<QCheckBox*> m_boxes;
};
