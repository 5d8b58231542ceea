#pragma once
// The text a composition operation prints before a composite part on the production screens and
// tickets.
#include <QString>

// COP_DESCCUPOMPRODUCAO of the active composition operation of the store iLOJ_CODIGO (the first by
// COP_PRIORIDADE); empty when there is none. A look-up the database refuses is logged by the data
// module and raises ErroDataset to the caller. Asked once per request (memoria_requisicao.h).
QString DescricaoComposicaoProducao(int COP_CODIGO);
