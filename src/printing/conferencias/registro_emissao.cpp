/*
 * Records a report emission for a sale with a single UPDATE OR INSERT, so printing again only
 * refreshes the row's emission time.
 */
#include "printing/conferencias/registro_emissao.h"

#include <exception>

#include "data/banco/data_sql.h"
#include "data/modulo/md.h"
#include "printing/conferencias/falha_conferencia.h"

void RegistrarImpressaoRelatorio(qint16 Relatorio, int VEN_CONTROLE) {
  // Starts at 0 so that LiberarTransacao still receives a value when CriarTransacao throws.
  int slot = 0;
  try {
    slot = MD->CriarTransacao();
    // The statement runs in the pool slot offset by 10, the same offset ExisteRegistroTRP adds to
    // its slot.
    MD->ExecutarSQL("UPDATE OR INSERT INTO VENDARELEMISSAO (LOJ_CODIGO,CAI_DATA,VEN_CONTROLE,REL_CODIGO,"
                    "VRE_DATAHORAEMISSAO) VALUES (" +
                        QString::number(MD->iLOJ_CODIGO) + ", " + DataTextoSQL(MD->dCAI_DATA) + ", " +
                        QString::number(VEN_CONTROLE) + ", " + QString::number(Relatorio) + ", CURRENT_TIMESTAMP)",
                    3, static_cast<quint8>(slot + 10));
  } catch (const std::exception& erro) {
    MD->GravarLogPDVTXT(QStringLiteral("RegistrarImpressaoRelatorio"),
                        "Não foi possível registrar a emissão do relatório de código " + QString::number(Relatorio) +
                            ". Erro: " + MensagemDoErro(erro));
  }
  // Placed after the try block, so the slot is released both after success and after a caught
  // std::exception.
  MD->LiberarTransacao(slot);
}
