/*
 * Keeps the chosen stars in rate and redraws the stars and the submit button from it after each
 * choice. Start connects the buttons: a star leads to Choose, submit to OnSubmit. OnSubmit picks
 * the mail or the store page, and both end in Open, which hands the address to the platform.
 */
#include "game/ui/rating_panel.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/ui/feedback_mail.h"
#include "platform/pref_store.h"
#include "platform/url_opener.h"

namespace vindrel {

void RatingPanel::Start() {
    rate = 0;
    SetStarsRating();
    SetSubmiBtnActivated();
    for (size_t i = 0; i < _stars.size(); ++i) {
        Button* star = _stars[i].get();
        if (!star) continue;
        const int stars = int(i) + 1;
        // The number is captured by value, so each listener keeps its own: the button at index 2
        // chooses 3.
        AddSubscription(star->AddListener([this, stars] { Choose(stars); }));
    }
    if (Button* notNow = _notNowBtn.get()) AddSubscription(notNow->AddListener([this] { Hide(); }));
    if (Button* submit = _submitBtn.get()) AddSubscription(submit->AddListener([this] { OnSubmit(); }));
}

void RatingPanel::Choose(int stars) {
    rate = stars;
    SetStarsRating();
    SetSubmiBtnActivated();
}

void RatingPanel::SetStarsRating() {
    for (size_t i = 0; i < _stars.size(); ++i) {
        Button* star = _stars[i].get();
        Image* image = star ? star->GetComponent<Image>() : nullptr;
        // With rate 3, indices 0 to 2 get the active colour and the rest the inactive one.
        if (image) image->SetColor(rate >= int(i) + 1 ? activeStarColor : deactiveStarColor);
    }
}

void RatingPanel::SetSubmiBtnActivated() {
    Button* submit = _submitBtn.get();
    if (!submit) return;
    submit->SetInteractable(rate > 0);
    if (Text* label = submit->gameObject().GetComponentInChildren<Text>(true))
        label->SetColor(rate > 0 ? activeSubmitColor : deactiveSubmitColor);
}

void RatingPanel::Show() {
    // A missing key reads as -1, so only a stored 1 blocks the offer. The key is written as the
    // panel appears, so a player who dismisses it has used up the offer too.
    if (Prefs().GetInt(ALREADY_RATED_KEY, -1) == 1) return;
    Prefs().SetInt(ALREADY_RATED_KEY, 1);
    gameObject().SetActive(true);
}

void RatingPanel::Hide() {
    gameObject().SetActive(false);
}

void RatingPanel::OnSubmit() {
    if (rate <= 0) return;  // the button is not clickable then; a stray call sends nothing
    // Called while the panel is still shown and rate holds the choice, so a listener can read it.
    if (OnSubmitted) OnSubmitted();
    Prefs().SetInt(ALREADY_RATED_KEY, 1);
    Hide();
    if (rate < 4)
        OpenMailer();
    else
        LinkToStorePage();
}

void RatingPanel::LinkToStorePage() {
    Open(andURL, "store page");
}

void RatingPanel::OpenMailer() {
    // The address enters the link unencoded, unlike the subject and body, so it has to pass this
    // check before the link is built.
    if (!IsPlainMailAddress(supportMail)) {
        LogError("RatingPanel: the support mail address \"" + supportMail + "\" is not usable; no mail");
        return;
    }
    Open(FeedbackMailUrl(supportMail, MAIL_SUBJECT, FeedbackMailBody(world().services().device)), "mail");
}

// The text in what serves the log lines only; it does not affect how the address is opened.
void RatingPanel::Open(const std::string& url, const char* what) {
    if (url.empty()) {
        LogWarning(std::string("RatingPanel: no ") + what + " address set");
        return;
    }
    UrlOpener* opener = world().services().urlOpener;
    if (!opener) {
        Log(std::string("RatingPanel: no URL opener here for the ") + what);
        return;
    }
    opener->Open(url);  // a platform that cannot open it says so itself; the panel stays hidden
}

}  // namespace vindrel
