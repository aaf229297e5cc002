// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <optional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

// Where a sung tone lies from the named one, -50 to +50 cents, drawn as a line with a mark.
class CCentsScale : public QWidget {
    Q_OBJECT
public:
    explicit CCentsScale(QWidget* parent = nullptr);
    void SetCents(std::optional<double> cents);
    std::optional<double> Cents() const { return m_cents; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<double> m_cents;
};

// Sing's window: the tone to sing, the input's level, the verdict with its cents on a scale,
// whether the named tone plays after it, and the next tone. Closing it ends Sing.
class CSingView : public QDialog {
    Q_OBJECT
public:
    explicit CSingView(QWidget* parent = nullptr);

    void SetPrompt(const QString& text);
    void SetLevel(double db);
    // The verdict's line; the scale shows the cents.
    void ShowVerdict(const QString& text, bool correct, double cents);
    // A line with no verdict (a word for what was heard); the scale is cleared.
    void ShowLine(const QString& text);
    bool FeedbackOn() const;

    QString PromptText() const;
    QString VerdictText() const;
    int LevelShown() const;
    const CCentsScale& Scale() const { return *m_scale; }
    QPushButton* NextButton() const { return m_next; }

signals:
    void NextTone();

private:
    QLabel* m_prompt;
    QProgressBar* m_level;
    QLabel* m_verdict;
    CCentsScale* m_scale;
    QCheckBox* m_feedback;
    QPushButton* m_next;
};
