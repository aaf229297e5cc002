// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sing_view.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Draws the singing dialog and its cents scale. The view judges nothing: its caller passes in the
// prompt, level, verdict and result rows, and hears back through the NextTone signal and the
// dialog's rejection. The verdict text and the scale change together, so a mark from an earlier
// tone doesn't stay beside a new line: ShowVerdict sets both, and ShowLine, which ShowTestResult
// also uses, resets the colour and clears the mark. The constant is the distance in cents from the
// scale's centre to either end.
constexpr double kScaleCents = 50;
// The meter reads from -60 dBFS (a quiet room) to full scale.
constexpr int kMeterFloorDb = -60;

} // namespace

CCentsScale::CCentsScale(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(36);
}

QSize CCentsScale::sizeHint() const {
    return {320, 40};
}

// No value removes the mark. update() queues a repaint, so the change shows when control returns
// to the event loop.
void CCentsScale::SetCents(std::optional<double> cents) {
    m_cents = cents;
    update();
}

void CCentsScale::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int left = 10;
    const int right = width() - 10;
    const int middle = height() / 2;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawLine(left, middle, right, middle);
    // Maps -50 to 50 cents onto the line between the margins. At a width of 320 the line runs from
    // 10 to 310, so -25 lands at 85 and 0 at 160, where the tick is longer.
    for (const double mark : {-50.0, -25.0, 0.0, 25.0, 50.0}) {
        const int x =
            left + static_cast<int>((mark + kScaleCents) / (2 * kScaleCents) * (right - left));
        const int half = mark == 0 ? 10 : 5;
        painter.drawLine(x, middle - half, x, middle + half);
    }
    if (m_cents) {
        // Only the position is clamped: 80 cents sits at the right end. The colour uses the true
        // value, green up to and including 10 cents either way. That bound is the scale's own, so
        // a verdict shown as correct can still have an orange mark.
        const double shown = std::clamp(*m_cents, -kScaleCents, kScaleCents);
        const int x =
            left + static_cast<int>((shown + kScaleCents) / (2 * kScaleCents) * (right - left));
        painter.setBrush(std::abs(*m_cents) <= 10 ? QColor(0, 150, 0) : QColor(200, 60, 0));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(x, middle), 6, 6);
    }
}

// Members are initialised in the order the class declares them, so m_input must stay declared
// before m_inputMenu, which takes it as parent.
CSingView::CSingView(QWidget* parent)
    : QDialog(parent), m_prompt(new QLabel(this)), m_levelLabel(new QLabel(this)),
      m_level(new QProgressBar(this)), m_verdict(new QLabel(this)), m_scale(new CCentsScale(this)),
      m_feedback(new QCheckBox(this)), m_result(new QTableWidget(0, 3, this)),
      m_next(new QPushButton(this)), m_input(new QPushButton(this)),
      m_inputMenu(new QMenu(m_input)), m_close(new QPushButton(this)) {
    m_input->setMenu(m_inputMenu);
    QFont large = m_prompt->font();
    large.setPointSizeF(large.pointSizeF() * 2);
    large.setBold(true);
    m_prompt->setFont(large);
    m_level->setRange(kMeterFloorDb, 0);
    // Starts at the floor, which draws an empty bar until a level arrives.
    m_level->setValue(kMeterFloorDb);
    m_level->setTextVisible(false);
    m_feedback->setChecked(true);
    m_verdict->setWordWrap(true);
    m_result->verticalHeader()->hide();
    m_result->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_result->setSelectionMode(QAbstractItemView::NoSelection);
    m_result->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_result->hide();
    Retranslate();
    // Set here and not in Retranslate, so a later change of language doesn't overwrite a verdict
    // on display.
    m_verdict->setText(tr("Sing the named tone and hold it."));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_levelLabel);
    layout->addWidget(m_level);
    layout->addWidget(m_verdict);
    layout->addWidget(m_scale);
    layout->addWidget(m_result);
    layout->addWidget(m_feedback);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_input, QDialogButtonBox::ActionRole);
    buttons->addButton(m_next, QDialogButtonBox::ActionRole);
    buttons->addButton(m_close, QDialogButtonBox::RejectRole);
    // Enter in the dialog then asks for the next tone.
    m_next->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // One signal is connected to another, so a click is passed on as NextTone without a slot
    // between.
    connect(m_next, &QPushButton::clicked, this, &CSingView::NextTone);
    // N asks for the next tone, as it starts a question in the main window.
    auto* nextKey = new QShortcut(QKeySequence(Qt::Key_N), this);
    connect(nextKey, &QShortcut::activated, this, &CSingView::NextTone);
}

// Covers the fixed texts. The prompt, the verdict line and the result rows come from the caller,
// who has to set them again for a new language.
void CSingView::Retranslate() {
    setWindowTitle(tr("Sing"));
    m_levelLabel->setText(tr("Input level:"));
    m_level->setAccessibleName(tr("Input level"));
    m_scale->setAccessibleName(tr("Cents from the named tone"));
    m_feedback->setText(tr("Play the named tone after each verdict"));
    m_result->setHorizontalHeaderLabels({tr("Named"), tr("Sung"), tr("Cents")});
    m_next->setText(tr("&Next tone"));
    m_input->setText(tr("&Input"));
    m_close->setText(tr("&Close"));
}

void CSingView::SetPrompt(const QString& text) {
    m_prompt->setText(text);
}

void CSingView::SetLevel(double db) {
    // Rounds to whole decibels, then clamps: -23.6 shows as -24, -72.4 as -60 and 1.2 as 0.
    // QProgressBar ignores values outside its range, so without the clamp the bar would keep its
    // old level.
    m_level->setValue(std::clamp(static_cast<int>(std::lround(db)), kMeterFloorDb, 0));
}

void CSingView::ShowVerdict(const QString& text, bool correct, double cents) {
    m_verdict->setText(text);
    // A changed copy of the label's palette replaces the text colour alone. The colour follows
    // `correct`, not the cents.
    QPalette palette = m_verdict->palette();
    palette.setColor(QPalette::WindowText, correct ? QColor(0, 120, 0) : QColor(170, 0, 0));
    m_verdict->setPalette(palette);
    m_scale->SetCents(cents);
}

void CSingView::ShowLine(const QString& text) {
    m_verdict->setText(text);
    // The dialog's own palette removes the green or red that an earlier verdict left.
    m_verdict->setPalette(palette());
    m_scale->SetCents(std::nullopt);
}

void CSingView::SetTesting(bool testing) {
    m_next->setEnabled(!testing);
    m_feedback->setEnabled(!testing);
    // Starting a test hides the previous result. Ending one doesn't bring the table back;
    // ShowTestResult does that.
    if (testing) {
        m_result->hide();
    }
}

void CSingView::ShowTestResult(const QString& text, const std::vector<QStringList>& rows) {
    ShowLine(text);
    // Surplus rows of a longer earlier result are dropped here, and setItem below replaces the
    // items of those that stay.
    m_result->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < m_result->rowCount(); ++row) {
        const QStringList& texts = rows[static_cast<std::size_t>(row)];
        for (int column = 0; column < m_result->columnCount(); ++column) {
            // value() gives an empty string when a row has fewer texts than columns, where
            // indexing would go out of bounds. Extra texts are ignored.
            m_result->setItem(row, column, new QTableWidgetItem(texts.value(column)));
        }
    }
    m_result->show();
}

bool CSingView::FeedbackOn() const {
    return m_feedback->isChecked();
}

QString CSingView::PromptText() const {
    return m_prompt->text();
}

QString CSingView::VerdictText() const {
    return m_verdict->text();
}

int CSingView::LevelShown() const {
    return m_level->value();
}
