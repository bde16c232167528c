/*
 * Shows one built-in page and passes clicked links on as link_opened instead of following them.
 * setSource in the constructor brings the page in through loadResource, which has content for that
 * one address, and a reload takes the same path.
 */
#include "app/home_browser.h"

#include <QFile>

namespace lum {

namespace {
const char* const kPageAddress = "lumarest:home";
}

HomeBrowser::HomeBrowser(QWidget* parent) : QTextBrowser(parent) {
  setObjectName(QString::fromUtf8("浏览器"));
  setOpenLinks(false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(this, &QTextBrowser::anchorClicked, this,
          [this](const QUrl& url) { emit link_opened(url.toString()); });
  setSource(QUrl(kPageAddress), QTextDocument::HtmlResource);
}

QVariant HomeBrowser::loadResource(int type, const QUrl& name) {
  if (name.toString() == kPageAddress) {
    // Counted before the file is opened, so a failed read counts too.
    ++loads_;
    QFile page(":/web/home.html");
    if (page.open(QIODevice::ReadOnly)) return QString::fromUtf8(page.readAll());
    return QString();
  }
  // Nothing else is fetched: the page has no outside pictures.
  return QVariant();
}

}  // namespace lum
