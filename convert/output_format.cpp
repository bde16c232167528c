/*
 * Supplies the format box's items and captions, and warns when a chosen target lacks the encoder
 * application it needs.
 */
#include "convert/output_format.h"

#include "convert/conversion_target.h"
#include "core/encoding.h"

namespace lum {

namespace {

// Only the first eight items have a description line.
constexpr int kDescribedItems = 8;

}  // namespace

std::vector<std::string> output_format_items() {
  std::vector<std::string> items;
  for (const auto& t : conversion_targets()) items.emplace_back(t.item);
  return items;
}

std::string output_format_caption(const std::vector<std::string>& descriptions, int index) {
  // Index 8 reads descriptions[7], while 9 gives an empty caption. A list shorter than the index
  // also gives an empty one.
  if (index < 1 || index > kDescribedItems) return {};
  return static_cast<size_t>(index) <= descriptions.size() ? descriptions[index - 1] : "";
}

void check_chosen_format(CommandContext& ctx, int index) {
  // The range check comes before the lookup. The result is dropped, so a warning does not undo the
  // choice.
  if (is_target_index(index))
    check_encoder_installed(ctx.apps, ctx.dialogs, ctx.shell, conversion_target(index));
}

bool check_encoder_installed(const InstalledApps& apps, IDialogs& dialogs, IShell& shell,
                             const ConversionTarget& target) {
  const EncoderApp* needs = target.needs;
  // A null needs means no application is required, so it is tested before needs->app is read.
  if (!needs || apps.has(needs->app)) return true;
  dialogs.message(G("不能转为") + needs->format_word + G("格式，请安装") + needs->encoder_name +
                      G("编码器！"),
                  "", MessageIcon::Exclamation, MessageButtons::Ok);
  shell.open(apps.install_help_page);
  return false;
}

}  // namespace lum
