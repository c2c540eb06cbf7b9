#pragma once

#include <QMainWindow>
#include <QMargins>

#include <array>
#include <memory>
#include <optional>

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
    // corner on the screen where the window is the larger. Under an X window
    // manager that tells the frame's size on request, the window is shown
    // once it has answered (within kFrameAnswerWaitMs), from the event loop;
    // under one that does not, it centres the frame itself.
    void showCentred();
    static constexpr int kFrameAnswerWaitMs = 100;

    QStatusBar *statusLine() const;

public slots:
    // The menu's commands, each showing its page or hiding it when it shows;
    // the menu lists them in the order HM1, HM2, HM3, HM5, HM4.
    void HM1Click(); // "Náklady na Cestu": the trip costs (TripPanel)
    void HM2Click(); // "Další výpočty": the further calculators (FurtherPanel)
    void HM3Click(); // "Informace": vehicle codes and region letters (InfoPanel)
    void HM4Click(); // "O programu": about the program (AboutPanel)
    void HM5Click(); // "Mapa": the map of the Czech Republic (MapPanel)

private:
    void showAt(std::optional<QMargins> frameExtents);
    void switchPanel(QGroupBox *panel);
    void takeFocusFrom(QWidget *panel);

    std::unique_ptr<Ui::THlavni> ui;
    std::array<QGroupBox *, 5> m_panels {};
    HintLine *m_hintLine = nullptr;
};
