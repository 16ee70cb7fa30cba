/*
 * Tests the application shell with scripted windows: a detail window whose layout can be made to
 * throw and whose creation handler runs a test hook, and a main window whose close hides the
 * current detail window. Each test checks what HandOverDetailWindow, CreateForm, Run and
 * destroying the Application do to the window count, visibility, the global pointers and the
 * failure boxes. Static counters on FakeDetailForm carry state between the fake and the test.
 * SetUp does not reset alive; the expected counts rely on each Application destroying its windows
 * when it ends.
 */
#include "app/application.h"
#include "app/constant.h"
#include "app/detail_window.h"
#include "platform/gui/application.h"
#include "platform/gui/button.h"
#include "platform/gui/testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace melvanto;
namespace test = melvanto::gui::test;

namespace {

const gui::Font kSans{u"MS Sans Serif", 11};

// A detail window whose layout and creation handler the test scripts.
class FakeDetailForm : public gui::Window {
public:
    FakeDetailForm() : Window("detail", {564, 448}, kSans) {
        // Throws before alive is counted, so a failed layout leaves alive unchanged.
        if (failLayout) throw Exception("layout failed");
        ++alive;
    }
    ~FakeDetailForm() override { --alive; }
    void FormCreate() {
        ++created;
        if (onCreate) onCreate();
    }

    static inline bool failLayout = false;
    static inline std::function<void()> onCreate;
    static inline int alive = 0;
    static inline int created = 0;
};

FakeDetailForm* fakeDlForm = nullptr;

// A main window with a button, whose close handler hides the detail window.
class FakeMainForm : public gui::Window {
public:
    FakeMainForm()
        : Window("Melvanto", {567, 514}, kSans),
          btn1(*this, "btn1", {195, 8, 70, 25}, "go", kSans) {
        // Does what TsearchForm::FormClose does, but on the fake pointer.
        OnClose([] {
            if (fakeDlForm) fakeDlForm->Hide();
        });
    }
    gui::Button btn1;
};

FakeMainForm* fakeMainForm = nullptr;

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        FakeDetailForm::failLayout = false;
        FakeDetailForm::onCreate = nullptr;
        FakeDetailForm::created = 0;
    }

    // A fresh Application for each test; some tests reset it early to observe its teardown.
    std::unique_ptr<Application> application = std::make_unique<Application>();
};

TEST_F(ApplicationTest, ThreeHandOversLeaveTwoHiddenWindowsAndTheNewestCurrent) {
    // The main window comes first, so the count after three hand-overs is 1 main plus 3 detail
    // windows, which gives 4.
    application->CreateForm(fakeMainForm);
    std::vector<FakeDetailForm*> made;
    for (int i = 0; i < 3; ++i) {
        // Each hand-over moves the current pointer to the new window and hides the previous one;
        // earlier windows stay alive.
        made.push_back(&HandOverDetailWindow(fakeDlForm));
        EXPECT_EQ(fakeDlForm, made.back());
    }
    EXPECT_EQ(FakeDetailForm::created, 3);
    EXPECT_EQ(FakeDetailForm::alive, 3);
    EXPECT_EQ(application->WindowCount(), 4u);
    EXPECT_FALSE(made[0]->IsVisible());
    EXPECT_FALSE(made[1]->IsVisible());
    EXPECT_TRUE(made[2]->IsVisible());

    // A closed detail window only hides and stays current until the next hand-over.
    made[2]->Close();
    EXPECT_FALSE(made[2]->IsVisible());
    EXPECT_EQ(fakeDlForm, made[2]);
    // The new window shows while the closed one stays hidden.
    HandOverDetailWindow(fakeDlForm);
    EXPECT_FALSE(made[2]->IsVisible());
    EXPECT_TRUE(fakeDlForm->IsVisible());

    // The application owns them all until it ends, and empties the references first.
    application.reset();
    EXPECT_EQ(FakeDetailForm::alive, 0);
    EXPECT_EQ(fakeDlForm, nullptr);
    EXPECT_EQ(fakeMainForm, nullptr);
}

TEST_F(ApplicationTest, TheCreationHandlerRunsOnTheCurrentWindowBeforeItIsShown) {
    // A first window exists so that the handler can check the pointer has already moved off it.
    FakeDetailForm* old = &HandOverDetailWindow(fakeDlForm);
    bool checked = false;
    // Inside the handler, the pointer already refers to the new window, which is not shown yet,
    // and the old window is already hidden.
    FakeDetailForm::onCreate = [&] {
        checked = true;
        EXPECT_NE(fakeDlForm, nullptr);
        EXPECT_NE(fakeDlForm, old);
        EXPECT_FALSE(fakeDlForm->IsVisible());
        EXPECT_FALSE(old->IsVisible());
    };
    HandOverDetailWindow(fakeDlForm);
    EXPECT_TRUE(checked);
}

TEST_F(ApplicationTest, ACreationHandlerFailureIsShownBeforeTheWindowWhichStillOpens) {
    // The hand-over catches this exception and reports it in a failure box, then still shows the
    // window.
    FakeDetailForm::onCreate = [] {
        throw ENetSocketError("Socket Error # 10061\r\nConnection refused", 10061);
    };
    std::vector<bool> visibleWhileBoxShown;
    test::ModalBoxRecorder boxes([&](const test::ModalBox&) {
        visibleWhileBoxShown.push_back(fakeDlForm && fakeDlForm->IsVisible());
    });
    FakeDetailForm& form = HandOverDetailWindow(fakeDlForm);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].kind, test::BoxKind::Failure);
    // The box adds a final period to the exception message: "...refused" becomes "...refused.".
    EXPECT_EQ(boxes.Boxes()[0].text, "Socket Error # 10061\r\nConnection refused.");
    // Exactly one box, raised while the new window was still hidden.
    EXPECT_EQ(visibleWhileBoxShown, std::vector<bool>{false});
    EXPECT_EQ(fakeDlForm, &form);
    EXPECT_TRUE(form.IsVisible());
}

TEST_F(ApplicationTest, ALayoutFailureReachesTheCallerAndLeavesNoCurrentWindow) {
    // An earlier window exists so the test can see that it is hidden even though the new one
    // fails.
    FakeDetailForm* old = &HandOverDetailWindow(fakeDlForm);
    FakeDetailForm::failLayout = true;
    test::ModalBoxRecorder boxes;
    EXPECT_THROW(HandOverDetailWindow(fakeDlForm), Exception);
    // No window is current afterwards; the old one is hidden but still alive, and the count of 1
    // is just that window, because this test made no main window.
    EXPECT_EQ(fakeDlForm, nullptr);
    EXPECT_FALSE(old->IsVisible());
    EXPECT_EQ(FakeDetailForm::alive, 1);
    EXPECT_EQ(application->WindowCount(), 1u);
    // A layout failure throws to the caller instead of showing a box.
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ApplicationTest, AHandlerFailureReachesTheFailureBoxAndTheLoopGoesOn) {
    application->CreateForm(fakeMainForm);
    int clicks = 0;
    fakeMainForm->btn1.OnClick([&] {
        ++clicks;
        // The loop catches each click's exception and turns it into a failure box, then runs on to
        // the close.
        throw EConvertError("'abc' is not a valid integer value");
    });
    test::ModalBoxRecorder boxes;
    // Posted calls run in order inside Run: two clicks, then the close that ends the loop with 0.
    test::PostToLoop([] { test::Click(fakeMainForm->btn1); });
    test::PostToLoop([] { test::Click(fakeMainForm->btn1); });
    test::PostToLoop([] { fakeMainForm->Close(); });
    EXPECT_EQ(application->Run(), 0);
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    for (const test::ModalBox& box : boxes.Boxes()) {
        EXPECT_EQ(box.kind, test::BoxKind::Failure);
        EXPECT_EQ(box.text, "'abc' is not a valid integer value.");
    }
}

TEST_F(ApplicationTest, ClosingTheMainWindowHidesTheDetailWindowAndEndsTheLoop) {
    application->CreateForm(fakeMainForm);
    // The hand-over runs inside the loop, after the main window is shown.
    test::PostToLoop([] {
        HandOverDetailWindow(fakeDlForm);
        EXPECT_TRUE(fakeDlForm->IsVisible());
        EXPECT_TRUE(fakeMainForm->IsVisible());
    });
    test::PostToLoop([] { fakeMainForm->Close(); });
    EXPECT_EQ(application->Run(), 0);
    // The detail window is only hidden, not destroyed, so the pointer is still set after Run
    // returns.
    ASSERT_NE(fakeDlForm, nullptr);
    EXPECT_FALSE(fakeDlForm->IsVisible());
    EXPECT_FALSE(fakeMainForm->IsVisible());
}

// The shell holds the four shared strings (this test links no window); they end with the
// application object, so the next one starts with them empty.
TEST_F(ApplicationTest, OneApplicationObjectAtATimeAndTheSharedStringsEndWithIt) {
    EXPECT_EQ(&Application::Current(), application.get());
    // A second Application while one exists throws logic_error.
    EXPECT_THROW(Application(), std::logic_error);
    // The four shared strings start empty and are set here so the test can show they are cleared
    // along with the application.
    const std::vector<std::string*> shared = {&CurrentSongId, &CurrentBillType, &CurrentRate,
                                              &CurrentType};
    for (std::string* text : shared) {
        EXPECT_EQ(*text, "");
        *text = "set";
    }
    application.reset();
    for (std::string* text : shared)
        EXPECT_EQ(*text, "");
    // With no application, Current throws instead of returning an object that has ended.
    EXPECT_THROW(Application::Current(), std::logic_error);
}

} // namespace
