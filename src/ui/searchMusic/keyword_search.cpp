// The keyword search of the search window ("搜索").

#include "app/messages.h"
#include "service/endpoint_urls.h"
#include "service/reply_members.h"
#include "service/reply_reader.h"
#include "service/reply_texts.h"
#include "service/service_get.h"
#include "ui/searchMusic/search_form.h"
#include "ui/searchMusic/search_texts.h"
#include "ui/searchMusic/song_rows.h"

namespace melvanto {

// Fills the list with the songs the keyword suggestion reply returns for the text in the keyword
// box.
void TsearchForm::btn1Click() {
    using M = SuggestionReply;
    // An empty keyword box stops before anything is cleared or requested, so the previous list and
    // date stay.
    if (edt1.Text().empty()) {
        ShowPlainMessage(NoKeywordText());
        return;
    }
    lv1.Clear();
    // Clears the chart date, because keyword results have none.
    slb2.SetText("");
    // Throws when data or song is missing or of another kind, which leaves the list already
    // emptied.
    const ReplyArray songs =
        ReadReply(ServiceGet(m_requestSlot, SuggestionUrl(m_context.hosts, edt1.Text()),
                             m_context.requestLimits))
            .Object(M::kData)
            .Array(M::kSong);
    if (songs.Count() == 0) {
        ShowPlainMessage(NoSongsFoundText(edt1.Text()));
        return;
    }
    AddSongRows(lv1, songs, {M::kSongId, M::kSongName, M::kArtistName});
}

} // namespace melvanto
