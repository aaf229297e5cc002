// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableWidget;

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
// whether the named tone plays after it, and the next tone; after the production test, its
// result tone by tone. Closing it ends Sing.
class CSingView : public QDialog {
    Q_OBJECT
public:
    explicit CSingView(QWidget* parent = nullptr);
    // Its own texts in the language now installed.
    void Retranslate();

    void SetPrompt(const QString& text);
    void SetLevel(double db);
    // The verdict's line; the scale shows the cents.
    void ShowVerdict(const QString& text, bool correct, double cents);
    // A line with no verdict (a word for what was heard); the scale is cleared.
    void ShowLine(const QString& text);
    bool FeedbackOn() const;
    // While the production test runs, nothing but an answer moves on, and nothing plays.
    void SetTesting(bool testing);
    // The test's result: a line, then a row of texts for each tone asked (named, sung, cents).
    void ShowTestResult(const QString& text, const std::vector<QStringList>& rows);

    QString PromptText() const;
    QString VerdictText() const;
    int LevelShown() const;
    const CCentsScale& Scale() const { return *m_scale; }
    QPushButton* NextButton() const { return m_next; }
    // The choice of input, filled by the window as it opens.
    QMenu* InputMenu() const { return m_inputMenu; }
    const QTableWidget& ResultTable() const { return *m_result; }

signals:
    void NextTone();

private:
    QLabel* m_prompt;
    QLabel* m_levelLabel;
    QProgressBar* m_level;
    QLabel* m_verdict;
    CCentsScale* m_scale;
    QCheckBox* m_feedback;
    QTableWidget* m_result;
    QPushButton* m_next;
    QPushButton* m_input;
    QMenu* m_inputMenu;
    QPushButton* m_close;
};
