#include "game/ui/url_link.h"

#include "engine/log.h"
#include "engine/services.h"
#include "engine/world.h"
#include "platform/url_opener.h"

namespace vindrel {

void UrlLink::OnClick() {
    if (_url.empty())
        LogWarning("UrlLink: no address set");
    else if (UrlOpener* opener = world().services().urlOpener)
        opener->Open(_url);
    else
        Log("UrlLink: no URL opener here for " + _url);
    OnClickLink.OnNext(Unit{});
}

}  // namespace vindrel
