// The daily sign-in: asked for once per run, by the first poll cycle that
// finds 自动签到 ticked; the forum's answer is shown in the text box 返回文本.
#pragma once
#include <string>

// Thread entry. `formhash` is a heap-allocated std::string that the thread
// takes over (and deletes); nullptr reads as the empty text. The starter
// deletes it itself only when the thread could not be started.
void sign_in_thread(void* formhash);

// Marks the sign-in as done for this run before anything is sent, sends the
// sign-in request with g_cookie and the form hash (percent-encoded), and
// writes the answer's page text into 返回文本 (empty when the request fails).
void daily_sign_in(const std::string& formhash);
