/*
 * Writes the whole dvdauthor project in one pass over a single XML stream. TitlePlaces is built
 * first, because the jumps between titles and back to the menu are worded by it according to the
 * title set they start from. The vmgm part comes next, then each title set in rising order, with
 * the picture menus in set 1. While there is one set, jumps stay inside it; with several, g1
 * carries the disc-wide title number to the vmgm menus.
 */
#include "dvdauthor_xml.h"

#include <QXmlStreamWriter>

namespace lumauth {

namespace {

// dvdauthor takes at most 128 commands a program chain; each test-and-jump
// costs two.
constexpr int kTitlesPerDispatch = 40;

void video_format(QXmlStreamWriter& w) {
  w.writeEmptyElement("video");
  w.writeAttribute("format", "pal");
  w.writeAttribute("aspect", "4:3");
}

// Where each title (1-based, on the whole disc) lies.
class TitlePlaces {
 public:
  // A set begins wherever the number differs from the title before, so titles of one set must be
  // adjacent and sets numbered 1, 2, 3 without gaps: first_ is indexed by set - 1. Sets {1, 1, 2,
  // 2} give first_ = {1, 3}.
  explicit TitlePlaces(const DvdLayout& layout) {
    const size_t n = layout.title_files.size();
    for (size_t i = 0; i < n; ++i) {
      const int set = i < layout.title_sets.size() ? layout.title_sets[i] : 1;
      if (set_of_.empty() || set != set_of_.back()) first_.push_back(static_cast<int>(i) + 1);
      set_of_.push_back(set);
    }
  }
  int count() const { return static_cast<int>(set_of_.size()); }
  int sets() const { return static_cast<int>(first_.size()); }
  int set_of(int title) const { return set_of_[static_cast<size_t>(title - 1)]; }
  int first_of_set(int set) const { return first_[static_cast<size_t>(set - 1)]; }
  // Titles are numbered afresh in each set: with first_ = {1, 3}, title 4 is 4 - 3 + 1 = 2 in set
  // 2.
  int local(int title) const { return title - first_of_set(set_of(title)) + 1; }
  bool dispatched() const { return sets() > 1; }

  // From a menu (title set 1) or a title of `from_set` to `title`.
  QString jump(int from_set, int title, bool from_title) const {
    if (set_of(title) == from_set) return QString("jump title %1;").arg(local(title));
    // DVD navigation leaves a title for a menu by a call, while a menu may jump to another menu
    // directly.
    return QString("g1 = %1; %2 vmgm menu 1;").arg(title).arg(from_title ? "call" : "jump");
  }
  // From a title of `from_set` back to the menu.
  QString back_to_menu(int from_set) const {
    // g1 may still hold the title that was dispatched last, so it must be cleared or the
    // dispatcher would start that title again.
    return from_set == 1 ? QString("call menu;") : QString("g1 = 0; call vmgm menu 1;");
  }

 private:
  std::vector<int> set_of_;
  std::vector<int> first_;  // the first title of each set
};

QString button_command(const MenuButtonSpot& b, const TitlePlaces& places) {
  // A track of 0 marks a page button. Its page number serves as the menu number because menus()
  // writes one pgc per page, in page order.
  return b.track ? places.jump(1, b.track, false) : QString("jump menu %1;").arg(b.page);
}

// The disc's own menus, which only pass a jump on: the first chooses by
// ranges of titles, the others jump to the title.
void dispatching_menus(QXmlStreamWriter& w, const TitlePlaces& places, bool has_menu) {
  const QString home = has_menu ? QString("jump titleset 1 menu;") : QString("exit;");
  w.writeStartElement("menus");
  // The test for 0 has to come first, since 0 would also satisfy the first "le" range.
  QString first = QString("if (g1 == 0) %1 ").arg(home);
  int page = 2;
  // The tests run in rising order, so an upper bound is enough for each range. For 99 titles they
  // are 40 to menu 2, 80 to menu 3 and 99 to menu 4; menu 1 is this chooser.
  for (int from = 1; from <= places.count(); from += kTitlesPerDispatch, ++page)
    first += QString("if (g1 le %1) jump menu %2; ")
                 .arg(std::min(places.count(), from + kTitlesPerDispatch - 1))
                 .arg(page);
  // These chains have no vob, so their commands do all the work. The closing jump home catches a
  // g1 that no test matched.
  const auto chain = [&](const QString& pre) {
    w.writeStartElement("pgc");
    w.writeTextElement("pre", pre + home);
    w.writeTextElement("post", home);
    w.writeEndElement();
  };
  chain(first);
  for (int from = 1; from <= places.count(); from += kTitlesPerDispatch) {
    QString pre;
    // In the vmgm, "jump title" counts titles across the disc, so g1 is used as it is, without
    // local().
    for (int t = from; t < from + kTitlesPerDispatch && t <= places.count(); ++t)
      pre += QString("if (g1 == %1) jump title %1; ").arg(t);
    chain(pre);
  }
  w.writeEndElement();
}

void menus(QXmlStreamWriter& w, const DvdLayout& layout, const TitlePlaces& places) {
  w.writeStartElement("menus");
  video_format(w);
  for (size_t i = 0; i < layout.pages.size() && i < layout.menu_files.size(); ++i) {
    w.writeStartElement("pgc");
    // The root entry is where "jump titleset 1 menu" and "call menu" arrive.
    if (i == 0) w.writeAttribute("entry", "root");
    w.writeEmptyElement("vob");
    w.writeAttribute("file", layout.menu_files[i]);
    w.writeAttribute("pause", "inf");
    for (const MenuButtonSpot& b : layout.pages[i].buttons) {
      w.writeStartElement("button");
      w.writeAttribute("name", b.name);
      w.writeCharacters(button_command(b, places));
      w.writeEndElement();
    }
    w.writeEndElement();
  }
  w.writeEndElement();
}

void audio_format(QXmlStreamWriter& w, const TitleSetAudio& a) {
  w.writeEmptyElement("audio");
  w.writeAttribute("format", a.format);
  w.writeAttribute("channels", QString::number(a.channels));
  w.writeAttribute("samplerate", QString("%1khz").arg(a.sample_rate / 1000));
  w.writeAttribute("quant", a.format == "pcm" ? QString("%1bps").arg(a.bits) : QString("drc"));
}

void titles(QXmlStreamWriter& w, const DvdLayout& layout, const TitlePlaces& places, int set,
            bool has_menu) {
  w.writeStartElement("titles");
  video_format(w);
  // A set without a description gets no audio element.
  if (static_cast<size_t>(set) <= layout.set_audio.size()) audio_format(w, layout.set_audio[set - 1]);
  for (int t = places.first_of_set(set); t <= places.count() && places.set_of(t) == set; ++t) {
    w.writeStartElement("pgc");
    w.writeEmptyElement("vob");
    w.writeAttribute("file", layout.title_files[static_cast<size_t>(t - 1)]);
    const bool last = t == places.count();
    // With sets {1, 1, 2}, title 1 ends in "jump title 2;", title 2 in "g1 = 3; call vmgm menu 1;"
    // and title 3, if there is a menu, in "g1 = 0; call vmgm menu 1;".
    w.writeTextElement("post", !last ? places.jump(set, t + 1, true)
                              : has_menu ? places.back_to_menu(set) : QString("exit;"));
    w.writeEndElement();
  }
  w.writeEndElement();
}

}  // namespace

QString dvdauthor_xml(const DvdLayout& layout) {
  const TitlePlaces places(layout);
  const bool has_menu = !layout.pages.empty();
  QString xml;
  QXmlStreamWriter w(&xml);
  w.setAutoFormatting(true);
  w.writeStartElement("dvdauthor");
  w.writeAttribute("dest", layout.destination);
  w.writeStartElement("vmgm");
  w.writeTextElement("fpc", has_menu ? "jump titleset 1 menu;" : "jump titleset 1 title 1;");
  if (places.dispatched()) dispatching_menus(w, places, has_menu);
  w.writeEndElement();
  for (int set = 1; set <= places.sets(); ++set) {
    w.writeStartElement("titleset");
    if (set == 1 && has_menu) menus(w, layout, places);
    titles(w, layout, places, set, has_menu);
    w.writeEndElement();
  }
  w.writeEndDocument();
  return xml;
}

}  // namespace lumauth
