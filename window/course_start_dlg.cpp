// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/course_start_dlg.h"

#include "core/tone_vocabulary.h"
#include "window/texts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

// Builds the dialog and passes the selected row to `chosen` as the tone group. That works because
// the rows are added in group order, from 0 to kToneGroupCount - 1. OK and a double click both end
// in accept(), so the `accepted` handler is the one place that reports a choice, while Cancel goes
// through reject() and reports nothing.
CCourseStartDlg::CCourseStartDlg(int language, int current, std::function<void(int group)> chosen,
                                 QWidget* parent)
    : QDialog(parent), m_tones(new QListWidget(this)) {
    setWindowTitle(tr("Audelo - First tone of the course"));
    auto* layout = new QVBoxLayout(this);
    auto* explanation =
        new QLabel(tr("The course begins with one tone and adds the others one at a time, the "
                      "nearest first. Choose the tone it starts from; until the first answer it "
                      "can be changed in the menu."),
                   this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    for (int group = 0; group < kToneGroupCount; ++group) {
        m_tones->addItem(TextRef(ToneName(language, group)));
    }
    // Set after the rows are added, as a row has to exist before it can be current.
    m_tones->setCurrentRow(current);
    m_tones->setAccessibleName(tr("First tone of the course"));
    layout->addWidget(m_tones);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_tones, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(this, &QDialog::accepted, this, [this, chosen = std::move(chosen)] {
        // currentRow() is -1 when no row is current; the dialog then closes without calling
        // `chosen`.
        if (m_tones->currentRow() >= 0) {
            chosen(m_tones->currentRow());
        }
    });
}
