// RatingPanel: asks for a rating of one to five stars. Four or five stars open the game's page
// in the app store; one to three open the mail program with a feedback mail to the support
// address, carrying a device report. The stage flow offers it (Show) once per installation:
// the first offer stores 1 under "ALREADY_RATED" and later offers do nothing.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace vindrel {

class Button;

class RatingPanel : public Component {
  public:
    std::vector<Ref<Button>> _stars;  // first star first
    Color activeStarColor{1, 1, 1, 1};
    Color deactiveStarColor{1, 1, 1, 1};
    Ref<Button> _notNowBtn;
    Ref<Button> _submitBtn;
    Color activeSubmitColor{1, 1, 1, 1};    // the submit label while a rating is chosen
    Color deactiveSubmitColor{1, 1, 1, 1};  // and while none is
    std::string andURL;                     // the game's store page (a setting)
    std::string supportMail;                // where the feedback mail goes (a setting)
    int rate = 0;                           // stars chosen, 0 = none
    static constexpr const char* ALREADY_RATED_KEY = "ALREADY_RATED";
    std::function<void()> OnSubmitted;  // may be empty
    static constexpr const char* MAIL_SUBJECT = "Vindrel";

    // Offers the panel unless it has been offered before.
    void Show();
    void Hide();
    // The submit button's handler: remembers the rating, hides the panel, then opens the mail
    // (one to three stars) or the store page.
    void OnSubmit();
    void LinkToStorePage();
    void OpenMailer();

  protected:
    void Start() override;

  private:
    void Choose(int stars);
    void SetStarsRating();
    void SetSubmiBtnActivated();
    void Open(const std::string& url, const char* what);
};

}  // namespace vindrel
