#pragma once

#include <QMainWindow>

#include <array>
#include <memory>

namespace Ui {
class THlavni;
}

class QGroupBox;
class QStatusBar;
class HintLine;

// The program's one window: the menu, the five panels that share one place,
// and the status bar that shows the hint of the control under the pointer.
class THlavni : public QMainWindow
{
    Q_OBJECT

public:
    explicit THlavni(QWidget *parent = nullptr);
    ~THlavni() override;

    // Shows the window centred in the free area of its screen, its top-left
    // corner on the screen where the window is the larger.
    void showCentred();

    QStatusBar *statusLine() const;

public slots:
    void HM1Click();
    void HM2Click();
    void HM3Click();
    void HM4Click();
    void HM5Click();

private:
    void switchPanel(QGroupBox *panel);
    void takeFocusFrom(QWidget *panel);

    std::unique_ptr<Ui::THlavni> ui;
    std::array<QGroupBox *, 5> m_panels {};
    HintLine *m_hintLine = nullptr;
};
