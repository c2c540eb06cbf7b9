#pragma once

#include "widgets/lazypanel.h"

#include <memory>

namespace Ui {
class FurtherPanel;
}

class QAction;

// The further calculations: range, tank consumption, fill-up consumption and
// odometer difference, four independent calculators side by side.
class FurtherPanel : public LazyPanel
{
    Q_OBJECT

public:
    explicit FurtherPanel(QWidget *parent = nullptr);
    ~FurtherPanel() override;

public slots:
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    // The fill-up step, run by the action Spotreba1.
    void Spotreba1Execute();
    // Shows the calculators' hidden fields, still greyed.
    void revealHiddenFields();

protected:
    void build() override;
    void changeEvent(QEvent *event) override;

private:
    struct Calculators;

    std::unique_ptr<Ui::FurtherPanel> ui;
    std::unique_ptr<Calculators> m_calculators;
    QAction *m_spotreba1 = nullptr;
    // Whether the last fill-up step ran to its end.
    bool m_fillUpStepCompleted = false;
};
