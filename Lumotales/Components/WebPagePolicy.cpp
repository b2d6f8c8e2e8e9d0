#include "WebPagePolicy.h"

#include "Services/Logging.h"

bool WebPagePolicy::isAllowed(const QUrl &url)
{
    const bool ok = url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
    if (!ok && !url.isEmpty())
        qCWarning(lcUi) << "Web page - refusing to load" << url.toString();
    return ok;
}
