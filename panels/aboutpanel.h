#pragma once

#include "widgets/lazypanel.h"

#include <functional>
#include <memory>

namespace Ui {
class AboutPanel;
}

class QUrl;

// Version, licence and history, the links to the program's web page and
// e-mail address, and the hidden service view behind the logo.
class AboutPanel : public LazyPanel
{
    Q_OBJECT

public:
    using UrlOpener = std::function<void(const QUrl &)>;

    explicit AboutPanel(QWidget *parent = nullptr);
    ~AboutPanel() override;

    // The links go to the desktop's default handlers; tests put a recorder
    // in their place so that no browser starts.
    void setUrlOpener(UrlOpener opener);

public slots:
    void Label_OdkazClick();
    void Label_EmailClick();
    void Image_LogoClick();
    void EditHesloChange();
    void Btn_zspClick();

signals:
    // The service button asks every panel to show its hidden fields.
    void hiddenFieldsRequested();

protected:
    void build() override;
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::AboutPanel> ui;
    UrlOpener m_openUrl;
    bool m_picturesShown = false;
};
