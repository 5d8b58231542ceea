/*
 * Returns the fixed request folder and readies it at start: creates it, then deletes *.LCK and
 * *.RET files older than kIdadeRequisicaoVencida.
 */
#include "service/programa/pasta_requisicoes.h"

#include "data/funcoes/funcoes_arquivo.h"

QString PastaRequisicoes() { return QStringLiteral("C:\\quorinwin\\Arquivos\\"); }

void PrepararPastaRequisicoes(const QString& sPathArquivos) {
  CriarDiretorio(sPathArquivos);
  ApagarArquivosAntigos(sPathArquivos + QStringLiteral("*.LCK"), kIdadeRequisicaoVencida);
  ApagarArquivosAntigos(sPathArquivos + QStringLiteral("*.RET"), kIdadeRequisicaoVencida);
}
