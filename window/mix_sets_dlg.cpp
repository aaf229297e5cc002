// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/mix_sets_dlg.h"

#include "window/set_caption.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

// Shows one check box per set and reports which are ticked. The constructor copies the sets and
// adds the boxes in the same order, so a box and its set share an index, and Chosen depends on
// that pairing. A box starts ticked when its path compares equal to one in the mixed list; a mixed
// path that is not among the sets gets no box. OK and Cancel only close the dialog with their
// result, so the caller checks that before reading the choice.
CMixSetsDlg::CMixSetsDlg(const std::vector<std::filesystem::path>& sets,
                         const std::vector<std::filesystem::path>& mixed, QWidget* parent)
    : QDialog(parent), m_sets(sets) {
    setWindowTitle(tr("Audelo - Mix sets"));
    auto* explanation =
        new QLabel(tr("Each question plays from one of the ticked sets, drawn at random. Tick "
                      "two or more; one alone is played as the only set."),
                   this);
    explanation->setWordWrap(true);
    auto* list = new QWidget;
    auto* listLayout = new QVBoxLayout(list);
    for (const std::filesystem::path& set : m_sets) {
        auto* box = new QCheckBox(SetCaptionWithMarks(set), list);
        box->setChecked(std::find(mixed.begin(), mixed.end(), set) != mixed.end());
        listLayout->addWidget(box);
        m_boxes.push_back(box);
    }
    listLayout->addStretch();
    auto* scroll = new QScrollArea(this);
    // The scroll area takes ownership of the list, which was created without a parent.
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Named here: Qt's own names of its buttons come in English only.
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
}

std::vector<std::filesystem::path> CMixSetsDlg::Chosen() const {
    std::vector<std::filesystem::path> chosen;
    for (std::size_t index = 0; index < m_sets.size(); ++index) {
        // Reads the boxes as they stand now; with none ticked the result is empty.
        if (m_boxes[index]->isChecked()) {
            chosen.push_back(m_sets[index]);
        }
    }
    return chosen;
}
