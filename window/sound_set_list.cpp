// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/sound_set_list.h"

#include "window/set_caption.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Rows are added in the order of m_sets and must stay so: Chosen uses the row number as an index
// into it, and sorting the list alone would return the wrong folder.
CSoundSetList::CSoundSetList(const std::vector<std::filesystem::path>& sets,
                             const std::filesystem::path& current, QWidget* parent)
    : QDialog(parent), m_sets(sets), m_list(new QListWidget(this)) {
    setWindowTitle(tr("Audelo - Recording sets"));
    for (const std::filesystem::path& set : m_sets) {
        m_list->addItem(SetCaption(set));
        if (set == current) {
            // The row just added is the last: after the third set the count is 3 and row 2 is
            // selected.
            m_list->setCurrentRow(m_list->count() - 1);
        }
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Named here: Qt's own names of its buttons come in English only.
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The first press of a double click has already made its row current, so Chosen finds it.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

std::filesystem::path CSoundSetList::Chosen() const {
    const int row = m_list->currentRow();
    // With no current row currentRow is -1, and the empty path returned stands for no choice.
    return row >= 0 ? m_sets[static_cast<std::size_t>(row)] : std::filesystem::path();
}
