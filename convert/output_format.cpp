#include "convert/output_format.h"

#include "convert/conversion_target.h"
#include "core/encoding.h"

namespace lum {

namespace {

// Only the first eight items have a description line.
constexpr int kDescribedItems = 8;

struct EncoderNames {
  const char* format_word;
  const char* encoder_name;
};
constexpr EncoderNames kSurCodeNames[3] = {
    {"dts cd", "SurCode CD DTS Encoder"},
    {"dts dvd", "SurCode DVD DTS Encoder"},
    {"mlp", "SurCode MLP Encoder"},
};

void offer_install(const InstalledApps& apps, IDialogs& dialogs, IShell& shell,
                   const char* question_utf8) {
  if (dialogs.message(G(question_utf8), "", MessageIcon::Question, MessageButtons::YesNo) ==
      MessageAnswer::Yes)
    shell.open(apps.install_help_page);
}

}  // namespace

std::vector<std::string> output_format_items() {
  std::vector<std::string> items;
  for (const auto& t : conversion_targets()) items.emplace_back(t.item);
  return items;
}

std::string output_format_caption(const std::vector<std::string>& descriptions, int index) {
  if (index < 1 || index > kDescribedItems) return {};
  return static_cast<size_t>(index) <= descriptions.size() ? descriptions[index - 1] : "";
}

void check_chosen_format(CommandContext& ctx, int index) {
  if (index >= 1 && index <= 3) check_encoder_installed(ctx.apps, ctx.dialogs, ctx.shell, index);
}

bool check_encoder_installed(const InstalledApps& apps, IDialogs& dialogs, IShell& shell, int kind) {
  if (kind < 1 || kind > kAppKindCount) return false;
  if (apps.has(static_cast<AppKind>(kind))) return true;
  switch (static_cast<AppKind>(kind)) {
    case AppKind::SurCodeCdProDts:
    case AppKind::SurCodeDvdDts:
    case AppKind::SurCodeMlp: {
      const EncoderNames& n = kSurCodeNames[kind - 1];
      dialogs.message(G("不能转为") + n.format_word + G("格式，请安装") + n.encoder_name +
                          G("编码器！"),
                      "", MessageIcon::Exclamation, MessageButtons::Ok);
      shell.open(apps.install_help_page);
      break;
    }
    case AppKind::DiscWelderChrome:
      offer_install(apps, dialogs, shell, "没安装DiscWelderCHROME，制作后的DVD-Audio音乐光碟需要其打开，是否立即安装？");
      break;
    case AppKind::DvdLabPro:
      offer_install(apps, dialogs, shell, "没安装DVD-lab PRO，制作后的音乐光碟需要其打开，是否立即安装？");
      break;
  }
  return false;
}

}  // namespace lum
