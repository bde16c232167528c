#include "dvd_video_check.h"

#include <dvdnav/dvdnav.h>

#include <QFile>

#include <algorithm>
#include <map>

namespace lumauth {

namespace {

// A step reads what leads to its next rest: a menu's still, a title's first
// cell, the end. Far fewer blocks than this; more means it is lost.
constexpr int kMostBlocksPerStep = 8192;

enum class Rest { Lost, Menu, Title, Ended };

struct Landing {
  Rest rest = Rest::Lost;
  QString page;     // a menu page: its title set and the sector of its still
  int buttons = 0;  // a menu page's buttons
  int title = 0;    // a title's number on the disc
};

QString audio_text(const TitleAudio& a) {
  return QString("%1 %2声道 %3kHz").arg(a.format.toUpper()).arg(a.channels).arg(a.sample_rate / 1000.0);
}

// The library's own notes (disc names, region masks, missing CSS) are not
// the check's; what fails is told by the check's steps.
void no_log(void*, dvdnav_logger_level_t, const char*, va_list) {}
const dvdnav_logger_cb kQuiet{no_log};

// One fresh player for each path through the menus: a player's state
// cannot be saved and restored, and first play to a page is a few blocks.
class Player {
 public:
  explicit Player(const QString& image) {
    if (dvdnav_open2(&nav_, nullptr, &kQuiet, QFile::encodeName(image).constData()) != DVDNAV_STATUS_OK) {
      nav_ = nullptr;
      return;
    }
    dvdnav_set_readahead_flag(nav_, 0);
    dvdnav_set_PGC_positioning_flag(nav_, 1);
  }
  ~Player() {
    if (nav_) dvdnav_close(nav_);
  }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;
  bool opened() const { return nav_ != nullptr; }

  int titles() {
    int32_t n = 0;
    return dvdnav_get_number_of_titles(nav_, &n) == DVDNAV_STATUS_OK ? n : 0;
  }

  // Plays on until the disc rests: a menu waiting for its buttons, a title
  // other than `playing` begun, or the end; lost after `blocks` blocks.
  Landing play_on(int playing = 0, int blocks = kMostBlocksPerStep) {
    for (int i = 0; i < blocks; ++i) {
      int32_t event = 0, length = 0;
      if (dvdnav_get_next_block(nav_, block_, &event, &length) != DVDNAV_STATUS_OK) return {};
      switch (event) {
        case DVDNAV_VTS_CHANGE:
          vts_ = reinterpret_cast<const dvdnav_vts_change_event_t*>(block_)->new_vtsN;
          break;
        case DVDNAV_CELL_CHANGE:
          if (dvdnav_is_domain_vts(nav_)) {
            int32_t title = 0, part = 0;
            dvdnav_current_title_info(nav_, &title, &part);
            if (title > 0 && title != playing) return Landing{Rest::Title, {}, 0, title};
          }
          break;
        case DVDNAV_STILL_FRAME:
          if (dvdnav_is_domain_vtsm(nav_) || dvdnav_is_domain_vmgm(nav_)) {
            const pci_t* pci = dvdnav_get_current_nav_pci(nav_);
            if (!pci) return {};
            return Landing{Rest::Menu, QString("%1@%2").arg(vts_).arg(pci->pci_gi.nv_pck_lbn),
                           pci->hli.hl_gi.btn_ns, 0};
          }
          dvdnav_still_skip(nav_);
          break;
        case DVDNAV_WAIT:
          dvdnav_wait_skip(nav_);
          break;
        case DVDNAV_STOP:
          return Landing{Rest::Ended, {}, 0, 0};
        default:
          break;
      }
    }
    return {};
  }

  // From first play, pressing each button of `path` on the menu it meets.
  Landing replay(const std::vector<int>& path) {
    Landing at = play_on();
    for (const int button : path) {
      if (at.rest != Rest::Menu || !press(button)) return {};
      at = play_on();
    }
    return at;
  }

  bool press(int button) {
    pci_t* pci = dvdnav_get_current_nav_pci(nav_);
    return pci && dvdnav_button_select_and_activate(nav_, pci, button) == DVDNAV_STATUS_OK;
  }

  // The playing title's first audio stream as its title set describes it.
  TitleAudio audio() {
    audio_attr_t a{};
    TitleAudio out;
    if (dvdnav_get_audio_attr(nav_, 0, &a) != DVDNAV_STATUS_OK) return out;
    switch (a.audio_format) {
      case 0: out.format = "ac3"; break;
      case 4: out.format = "pcm"; break;
      case 6: out.format = "dts"; break;
      default: out.format = QString("format%1").arg(a.audio_format); break;
    }
    out.channels = a.channels + 1;
    out.sample_rate = a.sample_frequency == 1 ? 96000 : 48000;
    return out;
  }

  // Plays the playing title from its last sector on: what comes after it.
  // Where the title cannot be entered near its end (a title of a few
  // sectors may offer no place to seek to), it is played through.
  Landing after_title(int title) {
    uint32_t position = 0, length = 0;
    if (dvdnav_get_position(nav_, &position, &length) != DVDNAV_STATUS_OK) return {};
    if (length > 1 && dvdnav_sector_search(nav_, length - 1, SEEK_SET) == DVDNAV_STATUS_OK) return play_on(title);
    return play_on(title, static_cast<int>(std::min<uint32_t>(length, 1u << 24)) + kMostBlocksPerStep);
  }

 private:
  dvdnav_t* nav_ = nullptr;
  int vts_ = 0;
  uint8_t block_[DVD_VIDEO_LB_LEN] = {};
};

class Walk {
 public:
  Walk(const QString& image, const std::vector<TitleAudio>& titles, const std::atomic<bool>& cancel)
      : image_(image), expected_(titles), cancel_(cancel) {}

  DvdVideoCheck run() {
    Player first(image_);
    if (!first.opened()) return failed(QString("无法作为DVD-Video读取：%1").arg(image_));
    titles_ = first.titles();
    started_.assign(static_cast<size_t>(titles_) + 1, false);
    if (!expected_.empty() && static_cast<int>(expected_.size()) != titles_)
      add("光盘", QString("有%1个标题，应有%2个").arg(titles_).arg(expected_.size()), false);
    const Landing start = first.play_on();
    if (start.rest == Rest::Title) {
      // No menu: first play starts the first title, and the titles play on.
      QString outcome = QString("第%1首").arg(start.title);
      const bool ok = audio_matches(first, start.title, outcome) && start.title == 1;
      add("开始播放", outcome, ok);
      follow_titles(first, start.title);
    } else if (start.rest == Rest::Menu) {
      add("开始播放", page_text(register_page(start, {})), true);
      press_every_button();
    } else {
      add("开始播放", "没有到达菜单或标题", false);
    }
    for (int t = 1; t <= titles_; ++t)
      if (!started_[static_cast<size_t>(t)]) add(QString("第%1首").arg(t), "没有按钮可以播放", false);
    result_.ok = !cancel_ && result_.error.isEmpty();
    for (const PlayedStep& s : result_.steps) result_.ok = result_.ok && s.ok;
    if (cancel_) result_.error = "已取消";
    return std::move(result_);
  }

 private:
  struct Page {
    std::vector<int> path;  // the buttons pressed from first play to reach it
    int buttons = 0;
  };

  DvdVideoCheck failed(const QString& error) {
    result_.error = error;
    return std::move(result_);
  }
  void add(const QString& step, const QString& outcome, bool ok) {
    result_.steps.push_back(PlayedStep{step, outcome, ok});
  }
  static QString page_text(int page) { return QString("菜单第%1页").arg(page); }

  int register_page(const Landing& l, std::vector<int> path) {
    const auto [it, fresh] = page_numbers_.emplace(l.page, static_cast<int>(pages_.size()) + 1);
    if (fresh) pages_.push_back(Page{std::move(path), l.buttons});
    return it->second;
  }

  // Pages are found as their buttons lead to them, so they are walked in
  // the order a viewer pages through them.
  void press_every_button() {
    for (size_t p = 0; p < pages_.size(); ++p) {
      for (int b = 1; b <= pages_[p].buttons && !cancel_; ++b) {
        const QString step = QString("%1 按钮%2").arg(page_text(static_cast<int>(p) + 1)).arg(b);
        Player player(image_);
        std::vector<int> path = pages_[p].path;
        if (player.replay(path).rest != Rest::Menu || !player.press(b)) {
          add(step, "无法按下", false);
          continue;
        }
        path.push_back(b);
        const Landing l = player.play_on();
        if (l.rest == Rest::Menu) {
          add(step, page_text(register_page(l, path)), true);
        } else if (l.rest == Rest::Title) {
          title_started(player, step, l.title);
          follow_one(player, l.title);
        } else {
          add(step, l.rest == Rest::Ended ? "播放停止" : "没有反应", false);
        }
      }
    }
  }

  // A track button: the next title in order, with its track's audio.
  void title_started(Player& player, const QString& step, int title) {
    const int wanted = next_title_++;
    QString outcome = QString("第%1首").arg(title);
    bool ok = title == wanted;
    if (!ok) outcome += QString("，应为第%1首").arg(wanted);
    if (title >= 1 && title <= titles_) {
      if (started_[static_cast<size_t>(title)]) {
        ok = false;
        outcome += "，已由另一个按钮播放";
      }
      started_[static_cast<size_t>(title)] = true;
    }
    ok = audio_matches(player, title, outcome) && ok;
    add(step, outcome, ok);
  }

  // The playing title's audio, told after `outcome`, against its track's.
  bool audio_matches(Player& player, int title, QString& outcome) {
    const TitleAudio audio = player.audio();
    outcome += QString("（%1）").arg(audio_text(audio));
    if (title < 1 || static_cast<size_t>(title) > expected_.size()) return true;
    const TitleAudio& want = expected_[static_cast<size_t>(title) - 1];
    if (audio.format == want.format && audio.channels == want.channels &&
        audio.sample_rate == want.sample_rate)
      return true;
    outcome += QString("，曲目为%1").arg(audio_text(want));
    return false;
  }

  // What comes after `title`: the next title, or a menu after the last.
  void follow_one(Player& player, int title) {
    const Landing next = player.after_title(title);
    const QString step = QString("第%1首播完").arg(title);
    const bool last = title == titles_;
    const QString wanted = last ? QString("菜单") : QString("第%1首").arg(title + 1);
    if (next.rest == Rest::Title) {
      const bool ok = !last && next.title == title + 1;
      add(step, QString("第%1首").arg(next.title) + (ok ? QString() : "，应为" + wanted), ok);
    }
    else if (next.rest == Rest::Menu)
      add(step, last ? "回到菜单" : QString("回到菜单，应为第%1首").arg(title + 1), last);
    else
      add(step, next.rest == Rest::Ended ? "播放停止" : "没有继续播放", false);
  }

  // A disc without menus: each title plays on into the next.
  void follow_titles(Player& player, int title) {
    while (!cancel_ && title >= 1 && title <= titles_ && !started_[static_cast<size_t>(title)]) {
      started_[static_cast<size_t>(title)] = true;
      const Landing next = player.after_title(title);
      const QString step = QString("第%1首播完").arg(title);
      if (next.rest != Rest::Title) {
        add(step, title == titles_ ? "播放结束" : "没有继续播放", title == titles_);
        return;
      }
      QString outcome = QString("第%1首").arg(next.title);
      const bool ok = audio_matches(player, next.title, outcome) && next.title == title + 1;
      add(step, outcome, ok);
      title = next.title;
    }
  }

  const QString image_;
  const std::vector<TitleAudio>& expected_;
  const std::atomic<bool>& cancel_;
  DvdVideoCheck result_;
  int titles_ = 0;
  int next_title_ = 1;
  std::vector<bool> started_;  // per title (1-based)
  std::map<QString, int> page_numbers_;
  std::vector<Page> pages_;
};

}  // namespace

std::vector<QString> DvdVideoCheck::failures() const {
  std::vector<QString> out;
  if (!error.isEmpty()) out.push_back(error);
  for (const PlayedStep& s : steps)
    if (!s.ok) out.push_back(step_line(s));
  return out;
}

QString step_line(const PlayedStep& s) {
  return QString("%1 → %2%3").arg(s.step, s.outcome, s.ok ? QString() : QString("  ✗"));
}

DvdVideoCheck check_dvd_video(const QString& image, const std::vector<TitleAudio>& titles,
                              const std::atomic<bool>& cancel) {
  return Walk(image, titles, cancel).run();
}

}  // namespace lumauth
