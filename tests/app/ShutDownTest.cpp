// Shutting down under a real event loop: boxes that a failed write shows at exit, and a
// termination signal while a box waits for its answer.
#include "app/ProgramBody.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/ui/QtMessageService.h"
#include "shell/Deck.h"

#include "MessageRecorder.h"
#include "PlayerTest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <filesystem>

namespace {

// Answers each message box with the Enter key once it has been open for a second, long enough
// for the deck's 400 ms timers to tick in the box's own event loop; keeps the boxes' texts.
class BoxAnswerer {
public:
    BoxAnswerer()
    {
        timer_.callOnTimeout([this] { Check(); });
        timer_.start(50);
    }
    std::vector<std::string> texts;

private:
    void Check()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (box != box_) {
            box_ = box;
            open_.start();
        } else if (open_.elapsed() >= 1000) {
            texts.push_back(box->text().toStdString());
            box_ = nullptr;
            QTest::keyClick(box, Qt::Key_Enter);
        }
    }

    QTimer timer_;
    QPointer<QMessageBox> box_;
    QElapsedTimer open_;
};

// A folder in a file's place: the atomic replacement of that file fails.
void BlockFile(const std::string& path)
{
    std::filesystem::remove(path);
    std::filesystem::create_directories(path + "/in the way");
}

std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> lines;
    EXPECT_EQ(ReadTextLines(path, lines), TextReadResult::Ok) << path;
    return lines;
}

class ShutDown : public PlayerTest {
protected:
    void TearDown() override
    {
        PlayerTest::TearDown();
        SetMessageService(&Messages());
    }
    TQtMessageService boxes;
};

}  // namespace

TEST_F(ShutDown, FailedWritesAtExitShowTheirBoxesAndEverythingElseIsStillWritten)
{
    const std::string playlist = TDeckForm::PlaylistFileName(), presets = TDeckForm::PresetsFileName();
    BlockFile(playlist);
    BlockFile(presets);
    DeckForm->TimeDisplayMode = 1;
    SetMessageService(&boxes);
    BoxAnswerer answerer;
    Stop();
    EXPECT_EQ(answerer.texts, (std::vector<std::string>{"Cannot create file " + playlist + ". " + playlist + ": Is a directory",
                                                        "Cannot write the presets file " + presets + ": Is a directory"}));
    const std::vector<std::string> settings = Lines(TDeckForm::SettingsFileName());
    ASSERT_EQ(settings.size(), 54u);
    EXPECT_EQ(settings[16], "1");
}

TEST_F(ShutDown, ATerminationSignalEndsTheBoxThatWaitsAndThePlayerClosesNormally)
{
    const struct {
        const char* what;
        bool inMessageLoop;  // else shown before the message loop runs, as start-up messages are
        TMessageButtons buttons;
    } cases[] = {{"a start-up message", false, TMessageButtons::mbOK},
                 {"a question in the message loop", true, TMessageButtons::mbYesNo}};
    for (const auto& c : cases) {
        if (!DeckForm)
            Start();
        CloseDeckOnTerminationSignals();
        DeckForm->TimeDisplayMode = 1;
        SetMessageService(&boxes);
        TMessageResult answer = TMessageResult::mrYes;
        bool returned = false, timedOut = false;
        const auto ask = [&] {
            answer = MessageDlg("Question", "Waiting for an answer", TMessageKind::mkConfirmation, c.buttons);
            returned = true;
        };
        QTimer::singleShot(300, [] { ::raise(SIGTERM); });
        QTimer watchdog;
        watchdog.callOnTimeout([&] {
            timedOut = true;
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->hide();
            QApplication::exit();
        });
        watchdog.start(10000);
        if (c.inMessageLoop)
            QTimer::singleShot(0, ask);
        else
            ask();
        RunMessageLoop();
        watchdog.stop();
        EXPECT_FALSE(timedOut) << c.what;
        EXPECT_TRUE(returned) << c.what;
        EXPECT_NE(answer, TMessageResult::mrYes) << c.what;
        EXPECT_TRUE(ApplicationClosing) << c.what;
        Stop();
        EXPECT_EQ(Lines(TDeckForm::SettingsFileName())[16], "1") << c.what;
        SetMessageService(&Messages());
    }
}
