#pragma once
// The production-screen queue's duplicate test.
#include <QString>

// True when TRP already holds the item row of this key: store, screen, row number, cash date (already
// quoted), sale control, sale type, sale's control (TRP_CTRLVENDA), product and item number, each
// text placed into the statement as it is. The query runs in the pool slot Transacao; when the
// database refuses it, the read raises ErroDataset to the caller.
bool ExisteRegistroTRP(const QString& TRP_CODIGO, const QString& LOJ_CODIGO, const QString& TRP_SEQAUX,
                       const QString& CAI_DATA, const QString& VEN_CONTROLE, const QString& TRP_TIPOVENDA,
                       const QString& TRP_CTRLVENDA, const QString& TRP_CODPRODUTO, const QString& VIT_NUMLANCTO,
                       int Transacao);
