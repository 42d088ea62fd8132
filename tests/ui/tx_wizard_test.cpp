// The wizard's page control as a user drives it: Next and Back clicked on real buttons, the
// events in their order, the captions, the Back button and the labels that follow the page.
#include "ui/widgets/tx_wizard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <string>
#include <vector>

namespace suirei::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ui::TxWizard;

// The Next button's captions: kNext while pages remain, kFinish on the last page.
const QString kNext = QStringLiteral("次へ(&N) >");
const QString kFinish = QStringLiteral("完了(&F)");

// A form with the wizard, its buttons and labels; every event is written down in order.
class WizardForm {
 public:
  explicit WizardForm(int pages) {
    auto* layout = new QVBoxLayout(&form_);
    // Laid out top to bottom in this order; adding to the layout makes form_ the parent of each.
    for (QWidget* w : std::initializer_list<QWidget*>{header_, info_, wizard_, back_, next_})
      layout->addWidget(w);
    for (int i = 0; i < pages; ++i)
      wizard_->AddPage(new QLabel(QString::number(i)), QStringLiteral("page%1").arg(i));
    wizard_->SetHeaderCaption({QStringLiteral("H0"), QStringLiteral("H1")});  // shorter
    // Three info captions for three pages, so page 2 gets I2, while the header keeps H1 there.
    wizard_->SetInfoCaption({QStringLiteral("I0"), QStringLiteral("I1"), QStringLiteral("I2")});
    wizard_->SetNextButton(next_);
    wizard_->SetBackButton(back_);
    wizard_->SetLblHeader(header_);
    wizard_->SetLblInfo(info_);
    QObject::connect(wizard_, &QStackedWidget::currentChanged,
                     [this](int page) { events.push_back("changed " + std::to_string(page)); });
    // Called before the move; allow follows refuse, so a test can stop the move and check that
    // nothing changed.
    wizard_->OnNextClicking = [this](QObject* sender, bool finalState, bool& allow) {
      EXPECT_EQ(sender, next_);
      events.push_back(std::string("clicking ") + (finalState ? "final" : "not final"));
      allow = !refuse;
    };
    wizard_->OnNextClick = [this](QObject* sender, bool finalState) {
      EXPECT_EQ(sender, next_);
      events.push_back(std::string("click ") + (finalState ? "final" : "not final"));
    };
    wizard_->OnBackClick = [this](QObject* sender) {
      EXPECT_EQ(sender, back_);
      events.push_back("back");
    };
    // Shown so that the mouse clicks reach visible buttons.
    form_.show();
  }

  void Next() { QTest::mouseClick(next_, Qt::LeftButton); }
  // A hidden button cannot be clicked; its press is what the wizard does with it.
  void Back() {
    if (back_->isHidden())
      wizard_->BackClick();
    else
      QTest::mouseClick(back_, Qt::LeftButton);
  }

  TxWizard& Wizard() { return *wizard_; }
  QString NextText() const { return next_->text(); }
  bool BackShown() const { return !back_->isHidden(); }
  QString Header() const { return header_->text(); }
  QString Info() const { return info_->text(); }

  // Every event the wizard raises, in order; tests clear it before each action they check.
  std::vector<std::string> events;
  bool refuse = false;

 private:
  // Owns the labels, wizard and buttons after the constructor's layout reparents them; they are
  // deleted with it.
  QWidget form_;
  QLabel* header_ = new QLabel;
  QLabel* info_ = new QLabel;
  TxWizard* wizard_ = new TxWizard;
  QPushButton* back_ = new QPushButton;
  QPushButton* next_ = new QPushButton;
};

TEST(TxWizardTest, NextAndBackWalkThePagesWithTheirCaptionsLabelsAndEvents) {
  struct Step {
    const char* action;
    int page;
    QString nextText;
    bool backShown;
    QString header, info;
    std::vector<std::string> events;
  };
  const std::vector<Step> steps = {
      {"next", 1, kNext, true, "H1", "I1", {"clicking not final", "changed 1", "click not final"}},
      {"next",
       2,
       kFinish,
       true,
       "H1",
       "I2",
       {"clicking not final", "changed 2", "click not final"}},
      // The last page does not move: confirmed, every time it is allowed.
      {"next", 2, kFinish, true, "H1", "I2", {"clicking not final", "click final"}},
      {"next", 2, kFinish, true, "H1", "I2", {"clicking not final", "click final"}},
      {"back", 1, kNext, true, "H1", "I1", {"changed 1", "back"}},
      {"back", 0, kNext, false, "H0", "I0", {"changed 0", "back"}},
      {"back", 0, kNext, false, "H0", "I0", {"back"}},
  };
  WizardForm form(3);
  // Before any action: page 0 with the Next caption, Back hidden and header H0.
  EXPECT_EQ(form.Wizard().currentIndex(), 0);
  EXPECT_EQ(form.NextText(), kNext);
  EXPECT_FALSE(form.BackShown());
  EXPECT_EQ(form.Header(), "H0");
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE("step " + std::to_string(i + 1) + " " + step.action);
    // Cleared so each step compares only the events of its own action.
    form.events.clear();
    // "next" clicks the Next button; any other action goes Back.
    if (std::string(step.action) == "next")
      form.Next();
    else
      form.Back();
    EXPECT_EQ(form.Wizard().currentIndex(), step.page);
    EXPECT_EQ(form.NextText(), step.nextText);
    EXPECT_EQ(form.BackShown(), step.backShown);
    EXPECT_EQ(form.Header(), step.header) << "a page without an entry leaves the header";
    EXPECT_EQ(form.Info(), step.info);
    EXPECT_THAT(form.events, ElementsAreArray(step.events));
  }
}

TEST(TxWizardTest, ASinglePageIsConfirmedOnEveryNext) {
  WizardForm form(1);
  // With one page the first page is also the last, so the Finish caption shows from the start.
  EXPECT_EQ(form.NextText(), kFinish);
  for (int press = 0; press < 2; ++press) {
    form.Next();
    EXPECT_EQ(form.NextText(), kFinish);
    EXPECT_FALSE(form.BackShown());
  }
  // Each press gives clicking (not final) and then click (final), with no page change between.
  EXPECT_THAT(form.events, ElementsAre("clicking not final", "click final", "clicking not final",
                                       "click final"));
  form.events.clear();
  form.Back();
  // Back on page 0 still raises the back event, but no page change.
  EXPECT_THAT(form.events, ElementsAre("back"));
  EXPECT_FALSE(form.BackShown());
}

TEST(TxWizardTest, ARefusedNextChangesNothing) {
  WizardForm form(3);
  form.Next();
  form.refuse = true;
  // First refused on page 1, then on page 2 after an allowed move there.
  for (int page : {1, 2}) {
    SCOPED_TRACE(page);
    if (page == 2) {  // also on the last page: no confirmation
      form.refuse = false;
      form.Next();
      form.refuse = true;
    }
    form.events.clear();
    const QString header = form.Header(), info = form.Info(), next = form.NextText();
    form.Next();
    EXPECT_EQ(form.Wizard().currentIndex(), page);
    EXPECT_EQ(form.Header(), header);
    EXPECT_EQ(form.Info(), info);
    EXPECT_EQ(form.NextText(), next);
    EXPECT_TRUE(form.BackShown());
    // A refused move raises only the clicking event: no page change and no click.
    EXPECT_THAT(form.events, ElementsAre("clicking not final"));
  }
}

TEST(TxWizardTest, RemovedPagesAreGoneAndTheMovesCountTheRest) {
  WizardForm form(4);
  form.Next();
  form.Next();
  // A QPointer becomes null when its widget is deleted, which shows whether DeletePage destroys
  // the page.
  QPointer<QWidget> removed = form.Wizard().widget(1);
  form.Wizard().DeletePage(1);
  EXPECT_TRUE(removed.isNull()) << "the page and its controls are destroyed";
  // Page 2 was current; after page 1 is removed the wizard is at index 0.
  EXPECT_EQ(form.Wizard().currentIndex(), 0);
  EXPECT_EQ(form.Wizard().Pages(), QStringList({QStringLiteral("page0"), QStringLiteral("page2"),
                                                QStringLiteral("page3")}));
  form.Next();
  EXPECT_EQ(form.NextText(), kNext);
  form.Next();
  EXPECT_EQ(form.Wizard().currentIndex(), 2);
  EXPECT_EQ(form.NextText(), kFinish);
  // ShowPage finds a page by name: page2 is now at index 1. The removed page1 is not found, and
  // ShowPage returns false.
  EXPECT_TRUE(form.Wizard().ShowPage(QStringLiteral("page2")));
  EXPECT_EQ(form.Wizard().currentIndex(), 1);
  EXPECT_FALSE(form.Wizard().ShowPage(QStringLiteral("page1")));
}

}  // namespace
}  // namespace suirei::testing
