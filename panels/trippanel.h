#pragma once

#include "widgets/lazypanel.h"

#include <memory>

namespace Ui {
class TripPanel;
}

class ReportActions;

// The trip cost page: the nine numeric fields, the results, the three hidden
// fields that carry totals from one press to the next, and the buttons that
// recalculate, clear, save and print. One action runs at a time: while a
// press, a save or a print runs, its boxes and dialogs included, and while a
// save's write or a print's follow goes on in the background, a press of any
// of the four buttons is refused with a beep. A modal box stops the mouse and
// the keys, but an assistive client's press goes through, and the window
// takes every input while the background work runs.
class TripPanel : public LazyPanel
{
    Q_OBJECT

public:
    explicit TripPanel(QWidget *parent = nullptr);
    ~TripPanel() override;

public slots:
    void Btn_PrepocitatClick();
    void Btn_SmazatClick();
    void Btn_UlozitClick();
    void Btn_TiskClick();
    // Shows the hidden result fields and the report buffer, still greyed.
    void revealHiddenFields();

protected:
    void build() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool refusedWhileActionRuns() const;

    struct Calculation;
    std::unique_ptr<Ui::TripPanel> ui;
    std::unique_ptr<Calculation> m_calculation;
    std::unique_ptr<ReportActions> m_report;
    bool m_handlerRunning = false;
};
