/*
 * Burns an image to a disc, or to a file acting as the drive, and turns every outcome into a
 * BurnReport. burn_image() takes the library turn and lets BurnRun::run() check the image, grab
 * the drive, judge the medium, blank it if needed, write and, if asked, verify. The private steps
 * that return false have filled the caller's report first, and run() returns it at once. They
 * share `drive_`, which regrab() replaces, so a handle taken from it must not be kept across
 * blank() or verify().
 */
#include "burn/burn_job.h"

#include <libburn/libburn.h>
#include <unistd.h>

#include <thread>

#include "burn/burn_library.h"
#include "core/encoding.h"
#include "model/disc_capacity.h"

namespace lumauth {

using namespace burn;

namespace {

constexpr auto kPollEvery = std::chrono::milliseconds(50);
// libburn's "a drive operation is still going on", and how long it is waited out.
constexpr int kDriveStillBusy = 0x20102;
// Fifty waits of 100 ms, so a busy drive is given about five seconds.
constexpr int kBusyRetries = 50;
constexpr auto kBusyWait = std::chrono::milliseconds(100);

// For ends reached before write() begins; `can_blank` tells the caller that the same disc would do
// after blanking.
BurnReport refused(Refusal why, std::string message, bool can_blank = false) {
  BurnReport r;
  r.end = BurnEnd::Refused;
  r.refusal = why;
  r.can_blank = can_blank;
  r.message = std::move(message);
  return r;
}

BurnReport ended(BurnEnd end, std::string message) {
  BurnReport r;
  r.end = end;
  r.message = std::move(message);
  return r;
}

// Adds the library's own message in brackets when there is one, so it has to be called before
// another library call can change that message.
std::string with_cause(std::string text) {
  const std::string why = burn_library_message();
  return why.empty() ? text : text + "（" + why + "）";
}

// One burn on a grabbed drive, step by step.
class BurnRun {
 public:
  BurnRun(const BurnRequest& request, const std::atomic<bool>& stop, const BurnListener& listener)
      : request_(request), stop_(stop), listener_(listener) {}

  BurnReport run() {
    const std::optional<ImageIdentity> image = image_identity(request_.image);
    if (!image) return refused(Refusal::ImageMissing, "镜像文件不存在：" + lum::gbk_to_utf8(request_.image));
    // `checked` is optional. When it is set, the image must still have the identity it had when it
    // was checked.
    if (request_.checked && !(*request_.checked == *image))
      return refused(Refusal::ImageChanged,
                     "镜像在检查之后被改动过，请重新制作或检查：" + lum::gbk_to_utf8(request_.image));
    image_bytes_ = image->size;
    tell(BurnPhase::Preparing, 0, 0);
    std::string error;
    drive_ = Drive::grab(request_.drive, error);
    if (!drive_) return refused(Refusal::NoDrive, error);
    if (drive_->choice().file) {
      const std::optional<ImageIdentity> target = image_identity(drive_->file_path());
      // Device and inode are compared rather than paths, since two names can lead to one file.
      // Blanking or writing such a target would destroy the image.
      if (target && target->device == image->device && target->inode == image->inode)
        return refused(Refusal::DriveIsImage, "刻录目标就是镜像文件本身");
    }
    Medium medium = drive_->medium();
    if (BurnReport r; !medium_takes_image(medium, r)) return r;
    // A medium that was accepted without being blank is erasable, and the request allows blanking
    // it.
    if (medium.state != MediumState::Blank) {
      if (BurnReport r; !blank(r)) return r;
      // The state and room from before the blanking no longer hold, so the medium is read and
      // judged again. It can still turn out too small here.
      medium = drive_->medium();
      if (BurnReport r; !medium_takes_image(medium, r)) return r;
    }
    // The last look at the flag before writing; a stop raised while a disc was being blanked takes
    // effect here.
    if (stop_) return ended(BurnEnd::Stopped, "刻录已停止，什么也没有写入");
    if (BurnReport r; !write(r)) return r;
    // A simulated burn leaves nothing on the disc to compare, so it ends before verification even
    // if that was asked for.
    if (request_.simulate) return ended(BurnEnd::Done, "模拟刻录完成：一切正常，光盘上没有写入任何数据");
    if (!request_.verify) return ended(BurnEnd::Done, "刻录完成（没有校验）");
    return verify();
  }

 private:
  void tell(BurnPhase phase, int64_t done, int64_t total) {
    BurnStatus s;
    s.phase = phase;
    s.done = done;
    s.total = total;
    if (listener_) listener_(s);
  }

  // Whether the disc in the drive can take the image as it is (blank or,
  // with the user's word, to be blanked first); else `r` says why not.
  bool medium_takes_image(const Medium& m, BurnReport& r) {
    switch (m.state) {
      case MediumState::None: r = refused(Refusal::NoMedium, "刻录机里没有光盘"); return false;
      case MediumState::Unusable: r = refused(Refusal::Unusable, "这张光盘不能刻录：" + m.kind); return false;
      case MediumState::HoldsData:
      case MediumState::Incomplete:
        // Leaves the switch, not the method, so the room check below still applies to a file. Both
        // the request's consent and an erasable medium are needed.
        if (request_.blank_first && m.erasable) break;
        r = refused(Refusal::NotBlank,
                    std::string(m.state == MediumState::Incomplete ? "光盘上有一次没有写完的刻录，不是空白的"
                                                                    : "光盘不是空白的，上面已有数据") +
                        (m.erasable ? "；可以先擦除它" : "；请换一张空白光盘"),
                    m.erasable);
        return false;
      case MediumState::Blank: break;
    }
    // A disc to be blanked has its room counted once it is blank, except a
    // file, whose room counts what it holds.
    if ((m.state == MediumState::Blank || drive_->choice().file) && m.capacity < image_bytes_) {
      // A negative capacity is shown as zero; cast to unsigned it would become an enormous size.
      r = refused(Refusal::TooSmall, "光盘装不下这个镜像：镜像有" + size_text(static_cast<uint64_t>(image_bytes_)) +
                                         "，" + m.kind + "只能写入" +
                                         size_text(static_cast<uint64_t>(std::max<int64_t>(m.capacity, 0))));
      return false;
    }
    return true;
  }

  bool blank(BurnReport& r) {
    tell(BurnPhase::Blanking, 0, 0);
    if (drive_->choice().file) {
      // A file drive is blanked by emptying it; libburn blanks only discs.
      if (::truncate(lum::gbk_to_utf8(drive_->file_path()).c_str(), 0) != 0) {
        r = ended(BurnEnd::Failed, "不能清空作为刻录目标的文件：" + drive_->choice().name);
        return false;
      }
      return true;
    }
    // A disc's blanking cannot be stopped once it runs: the drive does it.
    burn_library_message();
    // Returns at once while libburn erases in a thread of its own, hence the polling below. The 1
    // asks for a fast erase.
    burn_disc_erase(drive_->handle(), 1);
    burn_progress p{};
    while (burn_drive_get_status(drive_->handle(), &p) != BURN_DRIVE_IDLE) {
      tell(BurnPhase::Blanking, p.sector, p.sectors);
      std::this_thread::sleep_for(kPollEvery);
    }
    if (!burn_drive_wrote_well(drive_->handle())) {
      r = ended(BurnEnd::Failed, with_cause("擦除光盘失败"));
      return false;
    }
    return regrab(r);
  }

  // Gives the drive up and takes it again, so it tells the disc's new state.
  bool regrab(BurnReport& r) {
    // The choice is copied because the reset below destroys the drive it comes from.
    const DriveChoice choice = drive_->choice();
    // The old grab has to be released first, since a drive that is still held cannot be grabbed
    // again.
    drive_.reset();
    std::string error;
    drive_ = Drive::grab(choice, error);
    // On failure `drive_` stays null, so the caller must return without using it.
    if (!drive_) r = ended(BurnEnd::Failed, error);
    return drive_ != nullptr;
  }

  bool write(BurnReport& r) {
    burn_drive* d = drive_->handle();
    burn_write_opts* opts = burn_write_opts_new(d);
    burn_disc* disc = burn_disc_create();
    burn_session* session = burn_session_create();
    burn_track* track = burn_track_create();
    burn_source* source = burn_file_source_new(lum::gbk_to_utf8(request_.image).c_str(), nullptr);
    // Frees the libburn objects on every return from write(). The source may be null, because
    // creating it can fail.
    struct Free {
      burn_write_opts* o; burn_disc* d; burn_session* s; burn_track* t; burn_source* src;
      ~Free() {
        if (src) burn_source_free(src);
        burn_track_free(t);
        burn_session_free(s);
        burn_disc_free(d);
        burn_write_opts_free(o);
      }
    } free_all{opts, disc, session, track, source};
    if (!source) {
      r = ended(BurnEnd::Failed, "读不出镜像文件：" + lum::gbk_to_utf8(request_.image));
      return false;
    }
    burn_disc_add_session(disc, session, BURN_POS_END);
    // Data in 2048-byte sectors, the last one padded.
    burn_track_define_data(track, 0, 0, 1, BURN_MODE1);
    burn_track_set_source(track, source);
    burn_session_add_track(session, track, BURN_POS_END);
    burn_write_opts_set_simulate(opts, request_.simulate ? 1 : 0);
    burn_write_opts_set_underrun_proof(opts, 1);
    // The 0 is the read speed, which libburn takes as the maximum; only the write speed comes from
    // the request.
    burn_drive_set_speed(d, 0, request_.speed);
    char reasons[BURN_REASONS_LEN] = {};
    // Chooses a write type that fits the disc and the options, so it has to come after the tracks
    // and options are set. `reasons` tells why none fits.
    if (burn_write_opts_auto_write_type(opts, disc, reasons, 0) == BURN_WRITE_NONE) {
      r = ended(BurnEnd::Failed, std::string("这张光盘不能这样刻录：") + reasons);
      return false;
    }
    // A stopped burn's libburn thread lingers a moment after its drive is
    // idle, and a write on the drive is refused at once meanwhile.
    for (int attempt = 0;; ++attempt) {
      // Read and dropped so that the message fetched after this attempt is not one left from
      // before it.
      burn_library_message();
      burn_disc_write(opts, disc);
      while (burn_drive_get_status(d, nullptr) == BURN_DRIVE_SPAWNING) std::this_thread::sleep_for(kPollEvery);
      // A drive that is busy after spawning has begun the burn, and the progress loop below takes
      // over.
      if (burn_drive_get_status(d, nullptr) != BURN_DRIVE_IDLE) break;
      int code = 0;
      const std::string why = burn_library_message(&code);
      // Gives up on any other code, or when the attempt numbered 50, the 51st, still finds the
      // drive busy.
      if (code != kDriveStillBusy || attempt == kBusyRetries) {
        // An idle drive without a message is no refusal; whether the burn went well is judged
        // below.
        if (why.empty()) break;
        r = ended(BurnEnd::Failed, "刻录失败（" + why + "）");
        return false;
      }
      std::this_thread::sleep_for(kBusyWait);
    }
    BurnStatus status;
    status.phase = BurnPhase::Writing;
    status.total = image_bytes_;
    RateMeter meter;
    bool cancelled = false;
    burn_progress p{};
    // Goes on after a cancel until the drive is idle, because returning sooner would free objects
    // that the burn still uses.
    while (burn_drive_get_status(d, &p) != BURN_DRIVE_IDLE) {
      if (stop_ && !cancelled) {
        burn_drive_cancel(d);
        cancelled = true;
      }
      // The padded last sector can pass the image's end: 5000 bytes fill three 2048-byte sectors,
      // 6144 bytes, and are reported as 5000. The sector is widened first so that the product does
      // not overflow an int.
      status.done = std::min<int64_t>(static_cast<int64_t>(p.sector) * kDiscSector, image_bytes_);
      if (meter.measure(status) && listener_) listener_(status);
      std::this_thread::sleep_for(kPollEvery);
    }
    const bool well = burn_drive_wrote_well(d) != 0;
    // A stop that arrives when the burn has already ended well does not count, as there was
    // nothing left to cancel. Once a cancel was sent, the burn counts as stopped whatever the
    // drive says.
    if (cancelled || (stop_ && !well)) {
      r = ended(BurnEnd::Stopped, drive_->choice().file ? "刻录已停止：作为刻录目标的文件没有写完，是不完整的"
                                                        : "刻录已停止：光盘没有写完，是不完整的");
      return false;
    }
    if (!well) {
      r = ended(BurnEnd::Failed, with_cause("刻录失败"));
      return false;
    }
    // The loop may end before it has reported the last sectors, so the listener gets the full size
    // once more.
    status.done = image_bytes_;
    if (listener_) listener_(status);
    return true;
  }

  BurnReport verify() {
    BurnReport r;
    // The drive still describes the disc as it was before the write. If it cannot be taken again,
    // the report is a failure even though the burn itself went well.
    if (!regrab(r)) return r;
    const VerifyReport v = verify_written(*drive_, request_.image, stop_, listener_);
    // `ok` is looked at first, then `stopped`; what is left is a failed comparison.
    r.end = v.ok ? BurnEnd::Done : v.stopped ? BurnEnd::Stopped : BurnEnd::Failed;
    r.message = v.stopped ? "刻录完成，但校验被停止，没有做完" : "刻录完成，" + v.message;
    r.verify = v;
    return r;
  }

  // The request, the stop flag and the listener are held by reference, so the caller's objects
  // must outlive the run.
  const BurnRequest& request_;
  const std::atomic<bool>& stop_;
  const BurnListener& listener_;
  std::unique_ptr<Drive> drive_;
  int64_t image_bytes_ = 0;
};

}  // namespace

BurnReport burn_image(const BurnRequest& request, const std::atomic<bool>& stop, const BurnListener& listener) {
  // Declared before the BurnRun temporary, which is destroyed first, so the drive is given up
  // while the turn is still held.
  const auto turn = burn_library_turn();
  return BurnRun(request, stop, listener).run();
}

}  // namespace lumauth
