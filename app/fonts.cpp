#include "app/fonts.h"

#include <fontconfig/fontconfig.h>

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

namespace lum {

void install_font_aliases() {
  QFile conf(":/fonts/lumarest-fonts.conf");
  if (conf.open(QIODevice::ReadOnly)) {
    QByteArray xml = conf.readAll();
    if (FcConfig* config = FcConfigGetCurrent())
      FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.constData()),
                                     FcFalse);
  }
  // Qt matches families in its own database before asking fontconfig, so
  // the names are given to it directly as well.
  const QStringList ming = {"AR PL UMing CN", "WenQuanYi Micro Hei"};
  const QStringList kai = {"AR PL UKai CN", "WenQuanYi Micro Hei"};
  QFont::insertSubstitutions(QString::fromUtf8("宋体"), ming);
  QFont::insertSubstitutions("SimSun", ming);
  QFont::insertSubstitutions(QString::fromUtf8("楷体"), kai);
  QFont::insertSubstitutions(QString::fromUtf8("华文楷体"), kai);
  QFont::insertSubstitutions(QString::fromUtf8("黑体"), {"WenQuanYi Micro Hei"});
}

}  // namespace lum

namespace lum {

void use_program_fonts() {
  install_font_aliases();
  QGuiApplication::setFont(QFont(QString::fromUtf8("宋体"), 9));
}

}  // namespace lum
