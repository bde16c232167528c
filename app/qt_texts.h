#pragma once
class QCoreApplication;
class QTranslator;

namespace lum {

// Qt's own texts (message-box buttons, file, folder and colour dialogs) in
// Chinese like every other text of the program, whatever the system's
// language. The translator belongs to `app`; null when Qt's translations are
// not installed, and then those texts stay English.
QTranslator* use_chinese_qt_texts(QCoreApplication& app);

}  // namespace lum
