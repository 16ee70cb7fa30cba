/*
 * Each text is put together in UTF-16, the update date included, and converted to the ANSI code
 * page once.
 */
#include "ui/searchMusic/search_texts.h"

#include "platform/codepage/codepage.h"

namespace melvanto {

std::string NoKeywordText() {
    return WideToAnsi(u"请输入歌曲名称！");
}

std::string UpdateDateText(std::u16string_view updateDate) {
    return WideToAnsi(u"更新时间:" + std::u16string(updateDate));
}

std::string NoSelectionText() {
    return WideToAnsi(u"请选择要下载的歌曲!");
}

} // namespace melvanto
