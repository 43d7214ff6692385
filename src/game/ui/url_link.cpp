/*
 * Passes the click to OpenUrl, with the object's name to mark its log lines.
 */
#include "game/ui/url_link.h"

#include "engine/game_object.h"
#include "game/ui/open_url.h"

namespace vindrel {

void UrlLink::OnClick() {
    OpenUrl(_url, "UrlLink " + gameObject().name());
    OnClickLink.OnNext(Unit{});
}

}  // namespace vindrel
