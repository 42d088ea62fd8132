#pragma once
// The texts the exchange with a shared server shows, in one place for the copies, the list's
// receive and send, and the data page's steps.

namespace suirei::db {

inline constexpr const char* kShareDamagedText =
    "共有サーバー上のデータが破損しているため、共有データの取得を中止します。\r"
    "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。";
// The main text of the boxes that find the shared server out of reach.
inline constexpr const char* kShareUnreachableText =
    "共有サーバーが起動していない、接続が切断されている または "
    "共有サーバー上のデータ領域が削除された可能性があります。";
// The same as the error a copy raises, which ends the operation.
inline constexpr const char* kShareUnreachableError =
    "共有サーバーが起動していない、接続が切断されている \rまたは "
    "共有サーバー上のデータ領域が削除された可能性があります。\r処理を中止します。";

}  // namespace suirei::db
