#include "app/application.h"
#include "app/hintline.h"
#include "app/thlavni.h"
#include "base/fd.h"
#include "numbers/decimalseparator.h"
#include "panels/aboutpanel.h"
#include "panels/accesscode.h"
#include "support/asuser.h"
#include "support/child.h"
#include "support/pages.h"
#include "support/widgettestmain.h"
#include "trip/programinfo.h"
#include "widgets/boxes.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// From here on the process meets a sandbox that forbids memory files.
bool withoutMemoryFiles()
{
    return filtered({
        load(offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_memfd_create, 0, 1),
        verdict(SECCOMP_RET_ERRNO | EPERM),
        verdict(SECCOMP_RET_ALLOW),
    });
}

// From here on the process sees no /proc, as in a sandbox that mounts none.
// Root needs no namespace of users of its own to mount; anyone else does.
// The mount at /proc is made private first, so that the empty one put over
// it stays in the child's namespace (in a chroot, / is no mount to change).
bool withoutProc()
{
    return ::unshare(CLONE_NEWNS | (::geteuid() == 0 ? 0 : CLONE_NEWUSER)) == 0
        && ::mount(nullptr, "/proc", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
        && ::mount("none", "/proc", "tmpfs", 0, nullptr) == 0;
}

} // namespace

class TstAboutPanel : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_settingsHome;
    QStringList m_boxes;

    // The about page as the user sees it: through the menu of the real window.
    struct Shown
    {
        THlavni window;
        AboutPanel *page = nullptr;
        QLabel *logo = nullptr;
        QLineEdit *field = nullptr;
        QGroupBox *hiddenView = nullptr;
        QList<QUrl> opened;

        Shown()
        {
            window.showCentred();
            window.findChild<QAction *>("HM4")->trigger();
            window.activateWindow();
            if (!QTest::qWaitForWindowActive(&window))
                qFatal("the window did not become active");
            page = window.findChild<AboutPanel *>("Group_Prog");
            logo = page->findChild<QLabel *>("Image_Logo");
            field = page->findChild<QLineEdit *>("EditHeslo");
            hiddenView = page->findChild<QGroupBox *>("Group_Skryte");
            page->setUrlOpener([this](const QUrl &url) { opened << url; });
        }

        void clickLogo() { QTest::mouseClick(logo, Qt::LeftButton, {}, QPoint(50, 50)); }

        void typeCode(const QString &code)
        {
            clickLogo();
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::keyClicks(field, code);
        }

        template <typename T = QWidget>
        T *control(const char *name) const
        {
            return window.findChild<T *>(QLatin1String(name));
        }
    };

    static QString settingsFile() { return AccessCode::settingsFile(); }

    // Writes the settings file as a person would, in an editor.
    static bool writeSettings(const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(settingsFile()).path());
        QFile file(settingsFile());
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

    // Lets a page that waits in open() on a named pipe go after two seconds:
    // only a reader that waits there lets a writer open the pipe without
    // blocking. stop() says whether that happened.
    class PipeRelease
    {
    public:
        explicit PipeRelease(const QString &pipe)
        {
            if (pipe.isEmpty())
                return;
            m_writer = std::thread([this, name = QFile::encodeName(pipe)] {
                std::unique_lock lock(m_mutex);
                if (m_done.wait_for(lock, std::chrono::seconds(2), [&] { return m_stopped; }))
                    return;
                lock.unlock();
                for (int attempt = 0; attempt < 200; ++attempt) {
                    const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) {
                        m_released = true;
                        ::close(fd);
                        return;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            });
        }
        ~PipeRelease() { stop(); }

        bool stop()
        {
            {
                const std::lock_guard lock(m_mutex);
                m_stopped = true;
            }
            m_done.notify_one();
            if (m_writer.joinable())
                m_writer.join();
            return m_released;
        }

    private:
        std::mutex m_mutex;
        std::condition_variable m_done;
        bool m_stopped = false;
        std::atomic<bool> m_released = false;
        std::thread m_writer;
    };

private slots:
    void initTestCase()
    {
        // The user's own settings are neither read nor touched by the suite.
        QVERIFY(m_settingsHome.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_settingsHome.path()));
        QCOMPARE(settingsFile(), m_settingsHome.filePath("Jezdomat/Jezdomat.conf"));
        setDecimalSeparator(QLatin1Char(','));
        Boxes::setRecorder(&m_boxes);
    }

    void cleanupTestCase() { Boxes::setRecorder(nullptr); }

    void init()
    {
        QDir(m_settingsHome.path()).removeRecursively();
        QDir().mkpath(m_settingsHome.path());
        m_boxes.clear();
    }

    void layout()
    {
        AboutPanel page;
        page.ensureBuilt();
        QCOMPARE(page.objectName(), QStringLiteral("Group_Prog"));
        const QList<std::tuple<QString, QRect, QString>> controls {
            {"Group_oprogramu", QRect(255, 15, 255, 256), ""},
            {"Image_Logo", QRect(10, 22, 100, 100), ""},
            {"MemoLicence", QRect(10, 136, 236, 110), ""},
            {"EditHeslo", QRect(10, 123, 100, 10), ""},
            {"Group_Skryte", QRect(7, 130, 241, 119), ""},
            {"Btn_zsp", QRect(48, 72, 145, 25), " Zobrazí skryté výpočty a ostatní skryté prvky"},
            {"Group_dalsinastaveni", QRect(10, 15, 236, 256), ""},
            {"Bevel1", QRect(8, 14, 219, 232), ""},
            {"Image5", QRect(14, 19, 207, 222), ""},
        };
        for (const auto &[name, geometry, hint] : controls) {
            auto *w = page.findChild<QWidget *>(name);
            QVERIFY2(w, qPrintable(name));
            QCOMPARE(w->geometry(), geometry);
            QCOMPARE(w->statusTip(), hint);
        }

        // Labels take the width of their caption from their place in the layout.
        const QList<std::tuple<QString, QPoint, QString, QString>> labels {
            {"Label_Verze", QPoint(120, 20), "Verze: 1.5 (13.02.2007)", ""},
            {"Label_Autor", QPoint(120, 55), ProgramInfo::kAuthor, " Autor programu"},
            {"Label_Vemlo", QPoint(120, 70), ProgramInfo::kMaker, ""},
            {"Label_Odkaz", QPoint(117, 90), ProgramInfo::kWebAddress,
                " Internetové stránky programu"},
            {"Label_Email", QPoint(117, 105), ProgramInfo::kEmailAddress, " Email programu"},
            {"LabelHeslo", QPoint(120, 120), "q48-dilnak", ""},
            {"Label39", QPoint(48, 32), "Dokončeno: 13.02.2007 19:30", ""},
            {"Label40", QPoint(48, 48), "Řádků kódu: 1000", ""},
        };
        for (const auto &[name, place, caption, hint] : labels) {
            auto *label = page.findChild<QLabel *>(name);
            QVERIFY2(label, qPrintable(name));
            QCOMPARE(label->pos(), place);
            QCOMPARE(label->text(), caption);
            QCOMPARE(label->width(), label->sizeHint().width());
            QCOMPARE(label->statusTip(), hint);
        }
        QVERIFY(page.findChild<QLabel *>("LabelHeslo")->isHidden());

        for (const char *link : {"Label_Odkaz", "Label_Email"}) {
            const auto *label = page.findChild<QLabel *>(link);
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
            QVERIFY(!label->font().underline());
            QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        }
        QCOMPARE(page.findChild<QWidget *>("Image_Logo")->cursor().shape(), Qt::CrossCursor);
        QCOMPARE(page.findChild<QWidget *>("Image5")->cursor().shape(), Qt::CrossCursor);

        const auto *field = page.findChild<QLineEdit *>("EditHeslo");
        QVERIFY(!field->isEnabled());
        QVERIFY(!field->hasFrame());
        QCOMPARE(field->maxLength(), 24);
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        QCOMPARE(field->cursor().shape(), Qt::ArrowCursor);

        const auto *view = page.findChild<QGroupBox *>("Group_Skryte");
        QVERIFY(view->isHidden());
        QCOMPARE(view->title(), QStringLiteral(" Skryté Okno "));
        const auto *button = page.findChild<QToolButton *>("Btn_zsp");
        QCOMPARE(button->text(), QStringLiteral("zobrazit skryté prvky"));
        QVERIFY(!button->autoRaise());
        QVERIFY(button->icon().isNull());

        const auto *memo = page.findChild<QPlainTextEdit *>("MemoLicence");
        QVERIFY(!memo->isReadOnly());
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

        // Labels and pictures under the windowed controls; the hidden view on top
        // of the memo and of the strip's lowest three pixels.
        QStringList order;
        for (QObject *child : page.findChild<QGroupBox *>("Group_oprogramu")->children())
            if (child->isWidgetType())
                order << child->objectName();
        QCOMPARE(order,
            (QStringList {"Image_Logo", "Label_Verze", "Label_Autor", "Label_Vemlo", "Label_Odkaz",
                "Label_Email", "LabelHeslo", "MemoLicence", "EditHeslo", "Group_Skryte"}));
        QCOMPARE(field->geometry().intersected(view->geometry()).height(), 3);
        QVERIFY(view->geometry().contains(memo->geometry()));
        QVERIFY(view->autoFillBackground()); // it hides what it covers
    }

    // The strip under the logo cannot be told from the page, locked or not.
    void stripLooksLikeThePage()
    {
        Shown shown;
        auto *group = shown.control("Group_oprogramu");
        const auto pageUnderStrip = [&] { return group->grab(shown.field->geometry()).toImage(); };
        shown.field->hide();
        const QImage page = pageUnderStrip();
        shown.field->show();
        QCOMPARE(pageUnderStrip(), page);
        shown.clickLogo();
        QCOMPARE(pageUnderStrip(), page);
    }

    // The licence memo: fixed heading and history around the licence terms.
    void licence()
    {
        AboutPanel page;
        page.ensureBuilt();
        const QStringList lines = page.findChild<QPlainTextEdit *>("MemoLicence")
                                      ->toPlainText()
                                      .split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 54);
        const QMap<int, QString> fixed {
            {1, "Licence a Historie"},
            {2, QString(53, QLatin1Char('-'))},
            {3, ""},
            {15, ""},
            {16, ""},
            {17, "Historie"},
            {18, QString(16, QLatin1Char('='))},
            {19, "1.5. (13.02.2007)"},
            {20, QString(21, QLatin1Char('-'))},
            {21, "- oprava vzhledu při změně dpi"},
            {22, "- oprava spouštění bez výchozí tiskárny"},
            {23, "- kontrolní informace se zvukem"},
            {24, ""},
            {25, "1.4. (26.03.2005)"},
            {26, QString(21, QLatin1Char('-'))},
            {27, "- přepracování vzhledu a rozmístění"},
            {28, "- zaokrouhlení výsledných hodnot"},
            {29, "- omezení nepovolených znaků"},
            {30, "- přidán 2.výpočet spotřeby paliva"},
            {31, "- mapa oddělena od informací"},
            {32, "- nápověda přesunuta do stav. řádku"},
            {33, ""},
            {34, "1.3. (01.03.2004)"},
            {35, QString(19, QLatin1Char('-'))},
            {36, "- přidán export hlavního výpočtu do txt"},
            {37, "- možnost tisku hlavního výpočtu"},
            {38, "- do informací přidána mapa ČR"},
            {39, "- možnost obráceného řazení národ. značek"},
            {40, ""},
            {41, "1.2. (01.01.2004)"},
            {42, QString(19, QLatin1Char('-'))},
            {43, "- základní výpočet  do první záložky"},
            {44, "- přidány výpočty dojezdu a spotřeby"},
            {45, "- přidán výpočet stavu tachometru"},
            {46, "- přidána záložka \"Informace\" "},
            {47, "- přidány národní značky a kódy krajů ČR"},
            {48, "- úprava barevného pozadí  "},
            {49, "- nápověda rozmístěna k položkám"},
            {50, "- změna ikony programu"},
            {51, ""},
            {52, "1.1. (25.08.2003)"},
            {53, QString(19, QLatin1Char('-'))},
            {54, "- první verze se základním výpočtem"},
        };
        for (auto it = fixed.cbegin(); it != fixed.cend(); ++it)
            QCOMPARE(lines.at(it.key() - 1), it.value());

        // Lines 4 to 14 are the terms: eleven lines of text, no blank at either
        // end, naming the licence of the source tree.
        QStringList terms;
        for (int line = 4; line <= 14; ++line) {
            const QString &text = lines.at(line - 1);
            QVERIFY2(!text.isEmpty() && text == text.trimmed(), qPrintable(text));
            terms << text;
        }
        QVERIFY(terms.join(QLatin1Char(' ')).contains(QStringLiteral("licencí MIT")));
    }

    // Czech typesetting: a one-letter preposition or conjunction belongs to the
    // word after it, so no line of the terms may end with one.
    void licenceTermsKeepOneLetterWordsWithTheNext()
    {
        AboutPanel page;
        page.ensureBuilt();
        const QStringList lines = page.findChild<QPlainTextEdit *>("MemoLicence")
                                      ->toPlainText()
                                      .split(QLatin1Char('\n'));
        const QStringList oneLetterWords {"a", "i", "k", "o", "s", "u", "v", "z"};
        for (int line = 4; line <= 14; ++line) {
            const QString lastWord = lines.at(line - 1).split(QLatin1Char(' ')).constLast();
            QVERIFY2(!oneLetterWords.contains(lastWord, Qt::CaseInsensitive),
                qPrintable(lines.at(line - 1)));
        }
    }

    // Lines broken by hand must not be broken again by the memo.
    void licenceLinesFitTheMemo()
    {
        Shown shown;
        auto *memo = shown.control<QPlainTextEdit>("MemoLicence");
        for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
            memo->document()->documentLayout()->blockBoundingRect(block); // lays it out
            QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
        }
    }

    void licenceIsEditable()
    {
        Shown shown;
        auto *memo = shown.control<QPlainTextEdit>("MemoLicence");
        memo->setFocus();
        memo->moveCursor(QTextCursor::Start);
        QTest::keyClicks(memo, "Moje ");
        QVERIFY(memo->toPlainText().startsWith("Moje Licence a Historie"));
    }

    void tabLeavesTheLicence_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("fieldUnlocked");
        QTest::newRow("Tab") << Qt::KeyboardModifiers() << true;
        QTest::newRow("Shift+Tab") << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
        QTest::newRow("Tab, nothing else to go to") << Qt::KeyboardModifiers() << false;
    }

    // Tab and Shift+Tab move the focus on from the licence, as from the
    // platform's memo that does not want tabs, and type nothing into it. With
    // the access field locked, the licence is the page's only stop.
    void tabLeavesTheLicence()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, fieldUnlocked);
        Shown shown;
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        if (fieldUnlocked)
            shown.clickLogo();
        auto *memo = shown.control<QPlainTextEdit>("MemoLicence");
        memo->setFocus();
        QVERIFY(memo->hasFocus());
        const QString text = memo->toPlainText();
        QTest::keyClick(memo, Qt::Key_Tab, modifiers);
        QWidget *next = fieldUnlocked ? static_cast<QWidget *>(shown.field) : memo;
        QCOMPARE(QApplication::focusWidget(), next);
        QCOMPARE(memo->toPlainText(), text);
    }

    // The JPEGs are decoded when the page is first shown.
    void pictures()
    {
        THlavni window;
        buildPages(&window);
        window.showCentred();
        const auto *logo = window.findChild<QLabel *>("Image_Logo");
        const auto *side = window.findChild<QLabel *>("Image5");
        QVERIFY(logo->pixmap().isNull());
        window.HM4Click();
        QCOMPARE(logo->pixmap().size(), QSize(100, 100));
        QCOMPARE(side->pixmap().size(), QSize(207, 222));
        QCOMPARE(side->geometry(), QRect(14, 19, 207, 222));
    }

    void links_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("target");
        QTest::newRow("web page") << "Label_Odkaz"
                                  << "http://" + ProgramInfo::kWebAddress;
        QTest::newRow("e-mail") << "Label_Email"
                                << "mailto:" + ProgramInfo::kEmailAddress
                + "?Subject=Program Jezdomat";
    }

    void links()
    {
        QFETCH(QString, label);
        QFETCH(QString, target);
        Shown shown;
        auto *link = shown.control<QLabel>(qPrintable(label));
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(shown.opened.size(), 1);
        QCOMPARE(shown.opened.first().toString(), target);
        QVERIFY(shown.opened.first().isValid());

        // A press that is released elsewhere is no click.
        QTest::mousePress(link, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-20, 5));
        QCOMPARE(shown.opened.size(), 1);
    }

    void accessStrip()
    {
        Shown shown;
        QVERIFY(!shown.field->isEnabled());
        QVERIFY(!shown.hiddenView->isVisible());
        QTest::mouseClick(shown.field, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!shown.field->hasFocus());

        shown.clickLogo();
        QVERIFY(shown.field->isEnabled());
        QVERIFY(!shown.field->hasFocus()); // the logo does not move the focus
        QTest::mouseClick(shown.field, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(shown.field->hasFocus());

        // The view shows at the code's last character and only then.
        const QString code = QStringLiteral("q48-dilnak");
        for (const QChar c : code) {
            QVERIFY(!shown.hiddenView->isVisible());
            QTest::keyClick(shown.field, c.toLatin1());
        }
        QVERIFY(shown.hiddenView->isVisible());
        QCOMPARE(shown.field->displayText(), QString(code.size(), QLatin1Char('*')));
        QTest::keyClick(shown.field, 'x');
        QVERIFY(!shown.hiddenView->isVisible());
        QTest::keyClick(shown.field, Qt::Key_Backspace);
        QVERIFY(shown.hiddenView->isVisible());

        // A second click on the logo locks the strip and leaves the rest alone.
        shown.clickLogo();
        QVERIFY(!shown.field->isEnabled());
        QVERIFY(shown.hiddenView->isVisible());
        QCOMPARE(shown.field->text(), code);
    }

    void codeMustMatchExactly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("capitals") << "Q48-DILNAK";
        QTest::newRow("blank before") << " q48-dilnak";
        QTest::newRow("blank after") << "q48-dilnak ";
        QTest::newRow("one short") << "q48-dilna";
    }

    void codeMustMatchExactly()
    {
        QFETCH(QString, typed);
        Shown shown;
        shown.typeCode(typed);
        QCOMPARE(shown.field->text(), typed);
        QVERIFY(!shown.hiddenView->isVisible());
    }

    void atMost24Characters()
    {
        Shown shown;
        shown.typeCode(QString(30, QLatin1Char('a')));
        QCOMPARE(shown.field->text(), QString(24, QLatin1Char('a')));
    }

    // A pasted line keeps what stands before its first line break, as in
    // the numeric fields, so a line copied from a file opens the view.
    void pastedCodeKeepsItsFirstLine_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<bool>("opens");
        const QKeySequence ctrlV(Qt::CTRL | Qt::Key_V);
        const QKeySequence shiftInsert(Qt::SHIFT | Qt::Key_Insert);
        QTest::newRow("line feed, Ctrl+V") << "q48-dilnak\n" << ctrlV << true;
        QTest::newRow("line feed, Shift+Insert") << "q48-dilnak\n" << shiftInsert << true;
        QTest::newRow("CR LF and a second line") << "q48-dilnak\r\nnext" << ctrlV << true;
        QTest::newRow("code on the second line") << "\nq48-dilnak" << ctrlV << false;
        QTest::newRow("blank before the break") << "q48-dilnak \n" << ctrlV << false;
    }

    void pastedCodeKeepsItsFirstLine()
    {
        QFETCH(QString, pasted);
        QFETCH(QKeySequence, keys);
        QFETCH(bool, opens);
        Shown shown;
        shown.typeCode(QString());
        QVERIFY(shown.field->hasFocus());
        QApplication::clipboard()->setText(pasted);
        QTest::keySequence(shown.field, keys);
        QCOMPARE(shown.field->text(), pasted.section(QRegularExpression("[\r\n]"), 0, 0));
        QCOMPARE(shown.hiddenView->isVisible(), opens);
    }

    // An input method's commit edits the field while its page is shown, and
    // nothing at all while the page is hidden.
    void inputMethodOnAHiddenPage_data()
    {
        QTest::addColumn<bool>("pageShown");
        QTest::newRow("page shown") << true;
        QTest::newRow("page hidden") << false;
    }

    void inputMethodOnAHiddenPage()
    {
        QFETCH(bool, pageShown);
        Shown shown;
        shown.typeCode(QStringLiteral("q48"));
        if (!pageShown)
            shown.window.findChild<QAction *>("HM1")->trigger();
        QCOMPARE(shown.field->isVisible(), pageShown);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("-dilnak"));
        QApplication::sendEvent(shown.field, &commit);
        QCOMPARE(shown.field->text(), pageShown ? "q48-dilnak" : "q48");
        QCOMPARE(shown.hiddenView->isHidden(), !pageShown);
    }

    // A double click counts as one click, not as two.
    void doubleClickOnTheLogo()
    {
        Shown shown;
        const QPoint inside(50, 50);
        QTest::mouseClick(shown.logo, Qt::LeftButton, {}, inside);
        QMouseEvent second(QEvent::MouseButtonDblClick, inside, shown.logo->mapToGlobal(inside),
            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(shown.logo, &second);
        QTest::mouseRelease(shown.logo, Qt::LeftButton, {}, inside);
        QVERIFY(shown.field->isEnabled());
    }

    void accessCodeIsASetting()
    {
        {
            QSettings settings(settingsFile(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("access/code"), QStringLiteral("Jiný kód"));
        }
        Shown shown;
        QCOMPARE(shown.control<QLabel>("LabelHeslo")->text(), QStringLiteral("Jiný kód"));
        shown.typeCode(QStringLiteral("q48-dilnak"));
        QVERIFY(!shown.hiddenView->isVisible());
        shown.field->setText(QStringLiteral("Jiný kód"));
        QVERIFY(shown.hiddenView->isVisible());

        // The comparison uses whatever the hidden label holds.
        shown.control<QLabel>("LabelHeslo")->setText(QStringLiteral("abc"));
        shown.field->setText(QStringLiteral("abc"));
        QVERIFY(shown.hiddenView->isVisible());
    }

    // What an editor may leave in the file, and what Qt wrote into it before.
    // The code is read as QSettings reads the file (which the suite asks on a
    // copy of it). A value that is no single text falls back to the built-in
    // code; an empty text opens nothing, not even the empty field that a
    // typed and deleted character leaves.
    void codeSettingAsWritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("asQSettings");

        const auto row = [](const char *name, const QByteArray &content, const QString &code,
                             const QString &warning = QString(), bool asQSettings = true) {
            QTest::newRow(name) << content << code << warning << asQSettings;
        };
        const QByteArray access = "[access]\n";
        row("comma without quotes", access + "code=abc,def\n", "q48-dilnak");
        row("trailing comma", access + "code=abc,\n", "q48-dilnak");
        row("invalid", access + "code=@Invalid()\n", "q48-dilnak");
        row("undecodable variant", access + "code=@Variant(garbage)\n", "q48-dilnak",
            "invalid type");
        row("unknown type", access + "code=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\0)\n", "q48-dilnak",
            "unknown user type");
        row("number", access + "code=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n", "q48-dilnak");
        row("text in a variant",
            access + "code=@Variant(\\0\\0\\0\\n\\0\\0\\0\\x6\\0\\x61\\0\\x62\\0\\x63)\n", "abc");
        row("bytes", access + "code=@ByteArray(abc)\n", "q48-dilnak");
        row("size", access + "code=@Size(1 2)\n", "q48-dilnak");
        row("size that does not fit", access + "code=@Size(1)\n", "@Size(1)");
        row("text starting with @", access + "code=@@abc\n", "@abc");
        row("text as a type", access + "code=@String(abc)\n", "abc");
        row("empty", access + "code=\n", "");
        row("empty in quotes", access + "code=\"\"\n", "");
        row("comma in quotes", access + "code=\"abc,def\"\n", "abc,def");
        row("other group", "[other]\ncode=abc\n", "q48-dilnak");
        row("without a group", "code=abc\n", "q48-dilnak");
        row("key of the general group", "[General]\naccess\\code=abc\n", "q48-dilnak");
        row("group in capitals", "[Access]\ncode=abc\n", "q48-dilnak");
        row("key in capitals", access + "Code=abc\n", "q48-dilnak");
        row("group with blanks", "[ access ]\ncode=abc\n", "abc");
        row("group by its escapes", "[acc%65ss]\nco%64e=abc\n", "abc");
        row("Czech letters", access + "code=Jiný kód\n", "Jiný kód");
        row("Czech letters as Qt 5 wrote them", access + "code=Jin\\xfd k\\xf3\\x64\n", "Jiný kód");
        row("blanks around", access + "  code \t=  abc  \n", "abc");
        row("blanks in quotes", access + "code=\" abc \"\n", " abc ");
        row("comment after the value", access + "code=abc ; the old one was q48\n", "abc");
        row("semicolon in quotes", access + "code=\"a;b\"  \n", "a;b");
        row("escapes", access + "code=a\\\"b\\\\c\n", "a\"b\\c");
        row("control characters", access + "code=a\\tb\\n\n", "a\tb\n");
        row("octal escape", access + "code=\\101b\n", "Ab");
        row("line break escaped", access + "code=ab\\\ncd\n", "abcd");
        row("line break in quotes", access + "code=\"ab\ncd\"\n", "ab\ncd");
        row("byte order mark", "\xef\xbb\xbf" + access + "code=abc\n", "abc");
        row("Windows line ends", "[access]\r\ncode=abc\r\n", "abc");
        row("no line end", access + "code=abc", "abc");
        row("comments and stray lines",
            "; written by hand\n[access]\n;code=commented\nstray words\ncode=abc\n", "abc");
        row("the last one counts", access + "code=first\ncode=second\n", "second");
        row("group again", access + "code=first\n[other]\ncode=x\n" + access + "code=last\n",
            "last");
        // QSettings parses a group only when it is asked for a key of it and
        // takes the group that sorts just before the key: "access/a/" here,
        // so it misses the code. The program reads what the file says.
        row("a group within it", access + "code=abc\n[access/a]\nx=1\n", "abc", QString(), false);
        row("a setting that QSettings writes beside it",
            access + "code=abc\n\n[General]\nsize=@Size(1 2)\n", "abc");
    }

    void codeSettingAsWritten()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, code);
        QFETCH(QString, warning);
        QFETCH(bool, asQSettings);
        QVERIFY(writeSettings(content));
        if (!warning.isEmpty()) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        }

        // QSettings keeps what it read of a name, so each row's copy has its own.
        static int copies = 0;
        const QString copy = m_settingsHome.filePath(QStringLiteral("copy%1.conf").arg(++copies));
        QVERIFY(QFile::copy(settingsFile(), copy));
        const QVariant read = QSettings(copy, QSettings::IniFormat).value("access/code");
        const QString byQSettings
            = read.metaType().id() == QMetaType::QString ? read.toString() : AccessCode::kBuiltIn;
        if (asQSettings)
            QCOMPARE(byQSettings, code);
        else
            QVERIFY2(byQSettings != code, qPrintable("QSettings reads it now: " + byQSettings));

        Shown shown;
        QCOMPARE(shown.control<QLabel>("LabelHeslo")->text(), code);
        shown.typeCode(QStringLiteral("x"));
        QTest::keyClick(shown.field, Qt::Key_Backspace);
        QCOMPARE(shown.field->text(), QString());
        QVERIFY(!shown.hiddenView->isVisible());

        shown.field->setText(QStringLiteral("q48-dilnak"));
        QCOMPARE(shown.hiddenView->isVisible(), code == QLatin1String("q48-dilnak"));
        // A tab or a line break cannot be typed into the one-line field.
        if (!code.isEmpty() && !code.contains(QRegularExpression("[\\t\\n]"))) {
            QTest::keyClick(shown.field, Qt::Key_Backspace);
            shown.field->setText(code);
            QVERIFY(shown.hiddenView->isVisible());
        }
    }

    // Files put together from the pieces that the INI form gives a meaning
    // to, many at a time: the code read is the one QSettings reads from the
    // same bytes, or the built-in code where QSettings reads no one text.
    // Groups within [access] are left out (see "a group within it" above).
    void codeAsQSettingsReadsIt()
    {
        static const QList<QByteArray> pieces {"[access]\n", "[other]\n", "[General]\n",
            "[ access ]", "[access", "code", "code", "code", " code ", "Code", "co%64e",
            "access\\code", "=", "=", "= ", "\"", "\"", "\\", "\\\"", "\\n", "\\x", "\\x10d", "\\0",
            "\\101", "\\'", "\\?", "\\\n", ",", ";", "; note\n", " ", "\t", "\n", "\r\n", "\r",
            "abc", "Jiný kód", "@", "@@", "@String(", "@ByteArray(", "@Invalid()", "@Size(1 2",
            "@Rect(", ")", "(", "\xef\xbb\xbf", "\xc4", "%", "%U010d", "x=1\n"};
        QRandomGenerator random(38);
        const QString copies = m_settingsHome.filePath(QStringLiteral("copies"));
        QVERIFY(QDir().mkpath(copies));
        for (int file = 0; file < 1500; ++file) {
            QByteArray content = "[access]\n";
            const int count = int(random.bounded(1, 14));
            for (int piece = 0; piece < count; ++piece)
                content += pieces.at(random.bounded(pieces.size()));
            QVERIFY(writeSettings(content));
            const QString copy = copies + QStringLiteral("/%1.conf").arg(file);
            QVERIFY(QFile::copy(settingsFile(), copy));
            const QVariant read = QSettings(copy, QSettings::IniFormat).value("access/code");
            const QString expected = read.metaType().id() == QMetaType::QString
                ? read.toString()
                : AccessCode::kBuiltIn;
            const QString code = AccessCode::read();
            QVERIFY2(code == expected,
                qPrintable(QString::fromLatin1(content.toPercentEncoding(" =[]@,;\"\\")) + ": "
                    + code + " instead of " + expected));
        }
    }

    // Where the sandbox forbids memory files or mounts no /proc, the code set
    // in the file is still the one that works, and the built-in one does not.
    // Without /proc a link at the name cannot be followed safely a second
    // time: such a file is not read, and no code opens the view.
    void codeInASandbox_data()
    {
        QTest::addColumn<QString>("sandbox");
        QTest::addColumn<bool>("throughLink");
        QTest::addColumn<QString>("code");
        QTest::newRow("no memory files") << "memfd" << false << "Jiný kód";
        QTest::newRow("no memory files, link") << "memfd" << true << "Jiný kód";
        QTest::newRow("no /proc") << "proc" << false << "Jiný kód";
        QTest::newRow("no /proc, link") << "proc" << true << "";
    }

    void codeInASandbox()
    {
        QFETCH(QString, sandbox);
        QFETCH(bool, throughLink);
        QFETCH(QString, code);
        const QByteArray content = "[access]\ncode=Jiný kód\n";
        if (throughLink) {
            const QString target = m_settingsHome.filePath(QStringLiteral("kept.conf"));
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
            QDir().mkpath(QFileInfo(settingsFile()).path());
            QVERIFY(QFile::link(target, settingsFile()));
        } else {
            QVERIFY(writeSettings(content));
        }

        QByteArray said;
        const int status = inChild(
            [&](int channel) {
                const bool entered
                    = sandbox == QLatin1String("memfd") ? withoutMemoryFiles() : withoutProc();
                if (!entered)
                    endWith(channel, "cannot enter the sandbox: " + qt_error_string(errno), 2);
                if (sandbox == QLatin1String("proc") && QFile::exists("/proc/self"))
                    endWith(channel, "/proc is still there", 3);
                endWith(channel, AccessCode::read(), 0);
            },
            said);
        const QString result = QString::fromUtf8(said);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 2)
            QSKIP(qPrintable(result));
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, qPrintable(result));
        QCOMPARE(result, code);
    }

    // A settings file that the user cannot read may set a code: no code opens
    // the view, the built-in one neither.
    void unreadableSettingsFile()
    {
        if (::geteuid() != 0)
            QSKIP("only root can read the file as another user");
        QVERIFY(writeSettings("[access]\ncode=Jiný kód\n"));
        QVERIFY(QFile::setPermissions(settingsFile(), QFile::ReadOwner | QFile::WriteOwner));
        for (const QString &folder : {m_settingsHome.path(), QFileInfo(settingsFile()).path()})
            QVERIFY(QFile::setPermissions(folder,
                QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                    | QFile::ExeOther));
        const AsUser nobody(kNobody, kNogroup);
        QVERIFY(nobody.ok());
        Shown shown;
        QCOMPARE(shown.control<QLabel>("LabelHeslo")->text(), QString());
        shown.typeCode(QStringLiteral("q48-dilnak"));
        QVERIFY(!shown.hiddenView->isVisible());
    }

    // A settings file that is no regular file is never opened: opening a
    // device has effects of its own (a tape rewinds, a serial line raises
    // DTR), and a named pipe that nobody writes into would hold the page for
    // good. The kernel tells every open of the node; if the page opens a pipe
    // anyway, a writer lets it go after a while, and the test fails.
    void settingsFileThatIsNoFile_data()
    {
        QTest::addColumn<bool>("device");
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("pipe") << false << false;
        QTest::newRow("link to a pipe") << false << true;
        QTest::newRow("device") << true << false;
        QTest::newRow("link to a device") << true << true;
    }

    void settingsFileThatIsNoFile()
    {
        QFETCH(bool, device);
        QFETCH(bool, throughLink);
        QDir().mkpath(QFileInfo(settingsFile()).path());
        const QString node = throughLink ? m_settingsHome.filePath("node") : settingsFile();
        const QByteArray nodeName = QFile::encodeName(node);
        // A node of the null device of our own: the system's own is opened
        // by other programs all the time.
        if (device && ::mknod(nodeName.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP(qPrintable("cannot make a device node: " + qt_error_string(errno)));
        if (!device)
            QCOMPARE(::mkfifo(nodeName.constData(), 0600), 0);
        if (throughLink)
            QVERIFY(QFile::link(node, settingsFile()));
        const Fd opens(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        QVERIFY(opens.get() >= 0);
        QVERIFY(::inotify_add_watch(opens.get(), nodeName.constData(), IN_OPEN) >= 0);

        PipeRelease release(device ? QString() : node);
        QElapsedTimer timer;
        timer.start();
        {
            Shown shown;
            QCOMPARE(shown.control<QLabel>("LabelHeslo")->text(), QStringLiteral("q48-dilnak"));
        }
        const qint64 elapsed = timer.elapsed();
        QVERIFY2(!release.stop(), "the page waited for a writer on the pipe");
        QVERIFY2(elapsed < 2000, qPrintable(QString::number(elapsed) + " ms"));
        char event[sizeof(inotify_event) + NAME_MAX + 1];
        QVERIFY2(::read(opens.get(), event, sizeof event) < 0 && errno == EAGAIN,
            "the page opened the node");
    }

    // A settings file larger than any settings file needs is not read: a
    // file of gigabytes, even one that is mostly a hole, would freeze the
    // page and fill the memory. Up to 64 KiB it is read.
    void settingsFileSize_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("code");
        QTest::newRow("64 KiB") << qint64(64 * 1024) << "abc";
        QTest::newRow("a byte more") << qint64(64 * 1024 + 1) << "q48-dilnak";
        QTest::newRow("4 GiB, sparse") << (qint64(4) << 30) << "q48-dilnak";
    }

    void settingsFileSize()
    {
        QFETCH(qint64, size);
        QFETCH(QString, code);
        // A comment fills the file up to its size; a hole makes up the rest.
        const QByteArray start = "[access]\ncode=abc\n;";
        const qint64 written = std::min(size, qint64(64 * 1024 + 1));
        QVERIFY(writeSettings(start + QByteArray(written - start.size() - 1, 'x') + "\n"));
        QVERIFY(QFile::resize(settingsFile(), size));
        QCOMPARE(QFileInfo(settingsFile()).size(), size);

        rusage before = {};
        QCOMPARE(::getrusage(RUSAGE_SELF, &before), 0);
        QElapsedTimer timer;
        timer.start();
        {
            Shown shown;
            QCOMPARE(shown.control<QLabel>("LabelHeslo")->text(), code);
        }
        const qint64 elapsed = timer.elapsed();
        rusage after = {};
        QCOMPARE(::getrusage(RUSAGE_SELF, &after), 0);
        QVERIFY2(elapsed < 2000, qPrintable(QString::number(elapsed) + " ms"));
        const long grownKiB = after.ru_maxrss - before.ru_maxrss;
        QVERIFY2(grownKiB < 64 * 1024, qPrintable(QString::number(grownKiB) + " KiB"));
    }

    // What takes the file's place once the page has opened it is not read:
    // a named pipe does not hold the page, and a file larger than the limit
    // is not read, even though the file opened was a small regular one.
    void settingsFileSwappedWhileRead_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<qint64>("size");
        QTest::newRow("named pipe") << true << qint64(0);
        QTest::newRow("a byte over the limit") << false << qint64(64 * 1024 + 1);
        QTest::newRow("4 GiB, sparse") << false << (qint64(4) << 30);
    }

    void settingsFileSwappedWhileRead()
    {
        QFETCH(bool, pipe);
        QFETCH(qint64, size);
        QVERIFY(writeSettings("[access]\ncode=abc\n"));
        const QString swapped = m_settingsHome.filePath("swapped");
        if (pipe) {
            QCOMPARE(::mkfifo(QFile::encodeName(swapped).constData(), 0600), 0);
        } else {
            QFile file(swapped);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("[access]\ncode=xyz\n;") > 0);
            QVERIFY(file.resize(size));
        }
        int swaps = 0;
        AccessCode::setStepHook([&] {
            ++swaps;
            QCOMPARE(::rename(QFile::encodeName(swapped).constData(),
                         QFile::encodeName(settingsFile()).constData()),
                0);
        });
        PipeRelease release(pipe ? settingsFile() : QString());
        QElapsedTimer timer;
        timer.start();
        {
            Shown shown;
            QCOMPARE(shown.control<QLabel>("LabelHeslo")->text(), QStringLiteral("abc"));
        }
        const qint64 elapsed = timer.elapsed();
        AccessCode::setStepHook({});
        QVERIFY2(!release.stop(), "the page waited for a writer on the pipe");
        QCOMPARE(swaps, 1);
        QVERIFY2(elapsed < 2000, qPrintable(QString::number(elapsed) + " ms"));
    }

    void defaultCodeIsNotWrittenBack()
    {
        {
            Shown shown;
            QCOMPARE(shown.control<QLabel>("LabelHeslo")->text(), QStringLiteral("q48-dilnak"));
        }
        QVERIFY(!QFile::exists(settingsFile()));
    }

    // The page itself only asks: the window passes the request on to the
    // panels that own the hidden fields.
    void serviceButtonAsksForHiddenFields()
    {
        AboutPanel page;
        page.ensureBuilt();
        QSignalSpy asked(&page, &AboutPanel::hiddenFieldsRequested);
        page.findChild<QToolButton *>("Btn_zsp")->click();
        QCOMPARE(asked.count(), 1);
    }

    // The button shows the calculators' hidden fields and the report buffer on
    // their pages, still greyed, and the calculators go on writing into them.
    void revealHiddenControls()
    {
        Shown shown;
        shown.typeCode(QStringLiteral("q48-dilnak"));
        QVERIFY(shown.hiddenView->isVisible());
        auto *button = shown.control<QToolButton>("Btn_zsp");
        QCOMPARE(HintLine::hintOf(HintLine::hintTarget(button)),
            QStringLiteral(" Zobrazí skryté výpočty a ostatní skryté prvky"));

        const QStringList trip {"L00", "L08", "L10", "ExportList"};
        const QStringList further {"Label31", "Label32", "Label37", "Label38"};
        buildPages(&shown.window);
        for (const QString &name : trip + further) {
            QVERIFY2(shown.control(qPrintable(name)), qPrintable(name));
            QVERIFY2(shown.control(qPrintable(name))->isHidden(), qPrintable(name));
        }

        for (int click = 0; click < 2; ++click) {
            QTest::mouseClick(button, Qt::LeftButton);
            for (const QString &name : trip + further) {
                QVERIFY2(!shown.control(qPrintable(name))->isHidden(), qPrintable(name));
                QVERIFY2(!shown.control(qPrintable(name))->isEnabled(), qPrintable(name));
            }
        }

        shown.window.HM1Click();
        for (const QString &name : trip)
            QVERIFY2(shown.control(qPrintable(name))->isVisible(), qPrintable(name));
        auto *buffer = shown.control<QListWidget>("ExportList");
        QCOMPARE(buffer->count(), 0);
        const QList<std::pair<const char *, const char *>> tripInputs {{"Edit1", "6,2"},
            {"Edit2", "24,50"}, {"Edit3", "140"}, {"Edit4", "3"}, {"Edit5", "4"}, {"Edit9", "3"},
            {"Edit8", "120"}, {"Edit7", "3"}, {"Edit6", "88"}};
        for (const auto &[field, text] : tripInputs)
            shown.control<QLineEdit>(field)->setText(QString::fromUtf8(text));
        auto *recompute = shown.control<QAbstractButton>("Btn_Prepocitat");
        recompute->click();
        QCOMPARE(shown.control<QLabel>("L00")->text(), QStringLiteral("638,00"));
        recompute->click();
        QCOMPARE(shown.control<QLabel>("L00")->text(), QStringLiteral("998,00"));
        QCOMPARE(shown.control<QLabel>("L08")->text(), QStringLiteral("264,00"));
        QCOMPARE(shown.control<QLabel>("L10")->text(), QStringLiteral("360,00"));
        QCOMPARE(buffer->count(), 0);
        for (const QString &name : trip)
            QVERIFY2(shown.control(qPrintable(name))->isVisible(), qPrintable(name));

        shown.window.HM2Click();
        for (const QString &name : further)
            QVERIFY2(shown.control(qPrintable(name))->isVisible(), qPrintable(name));
        shown.control<QLineEdit>("Edit10")->setText("6,2");
        shown.control<QLineEdit>("Edit11")->setText("45");
        shown.control<QAbstractButton>("SpeedButton1")->click();
        QCOMPARE(shown.control<QLabel>("Label31")->text(), QStringLiteral("725,81"));
        shown.control<QLineEdit>("Edit15")->setText("1000");
        shown.control<QLineEdit>("Edit16")->setText("1500");
        shown.control<QLineEdit>("Edit18")->setText("30");
        shown.control<QAbstractButton>("SpeedButton5")->click();
        QCOMPARE(shown.control<QLabel>("Label37")->text(), QStringLiteral("30"));
        QCOMPARE(shown.control<QLabel>("Label38")->text(), QStringLiteral("500"));
        for (const QString &name : further) {
            QVERIFY2(shown.control(qPrintable(name))->isVisible(), qPrintable(name));
            QVERIFY2(!shown.control(qPrintable(name))->isEnabled(), qPrintable(name));
        }
        QCOMPARE(m_boxes, QStringList());
    }
};

JEZDOMAT_WIDGET_TEST_MAIN(TstAboutPanel)

#include "tst_aboutpanel.moc"
