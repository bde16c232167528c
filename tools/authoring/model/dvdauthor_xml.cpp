#include "dvdauthor_xml.h"

#include <QXmlStreamWriter>

namespace lumauth {

namespace {

void video_format(QXmlStreamWriter& w) {
  w.writeEmptyElement("video");
  w.writeAttribute("format", "pal");
  w.writeAttribute("aspect", "4:3");
}

QString button_command(const MenuButtonSpot& b) {
  return b.track ? QString("jump title %1;").arg(b.track) : QString("jump menu %1;").arg(b.page);
}

}  // namespace

QString dvdauthor_xml(const DvdLayout& layout) {
  QString xml;
  QXmlStreamWriter w(&xml);
  w.setAutoFormatting(true);
  w.writeStartElement("dvdauthor");
  w.writeAttribute("dest", layout.destination);
  w.writeStartElement("vmgm");
  w.writeTextElement("fpc", layout.pages.empty() ? "jump titleset 1 title 1;"
                                                 : "jump titleset 1 menu;");
  w.writeEndElement();
  w.writeStartElement("titleset");
  if (!layout.pages.empty()) {
    w.writeStartElement("menus");
    video_format(w);
    for (size_t i = 0; i < layout.pages.size() && i < layout.menu_files.size(); ++i) {
      w.writeStartElement("pgc");
      if (i == 0) w.writeAttribute("entry", "root");
      w.writeEmptyElement("vob");
      w.writeAttribute("file", layout.menu_files[i]);
      w.writeAttribute("pause", "inf");
      for (const MenuButtonSpot& b : layout.pages[i].buttons) {
        w.writeStartElement("button");
        w.writeAttribute("name", b.name);
        w.writeCharacters(button_command(b));
        w.writeEndElement();
      }
      w.writeEndElement();
    }
    w.writeEndElement();
  }
  w.writeStartElement("titles");
  video_format(w);
  const size_t n = layout.title_files.size();
  for (size_t i = 0; i < n; ++i) {
    w.writeStartElement("pgc");
    w.writeEmptyElement("vob");
    w.writeAttribute("file", layout.title_files[i]);
    const bool last = i + 1 == n;
    w.writeTextElement("post", !last ? QString("jump title %1;").arg(i + 2)
                              : layout.pages.empty() ? QString("exit;") : QString("call menu;"));
    w.writeEndElement();
  }
  w.writeEndDocument();
  return xml;
}

}  // namespace lumauth
