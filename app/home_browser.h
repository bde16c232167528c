#pragma once
// "浏览器": the box at the top of the main window showing the maker's page.
// The page is carried inside the program, so nothing goes over the network;
// its links open in the system's browser.
#include <QTextBrowser>

namespace lum {

class HomeBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  explicit HomeBrowser(QWidget* parent = nullptr);
  int loads() const { return loads_; }

 signals:
  void link_opened(const QString& address);

 protected:
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  int loads_ = 0;
};

}  // namespace lum
