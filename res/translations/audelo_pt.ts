<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT">
<context>
    <name>AboutBox</name>
    <message>
        <source>Audelo Version 1.0</source>
        <translation>Audelo versão 1.0</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Audelo is free software under the GNU General Public License, version 3 or any later version (GPL-3.0-or-later).</source>
        <translation>O Audelo é software livre sob a GNU General Public License, versão 3 ou posterior (GPL-3.0-or-later).</translation>
    </message>
    <message>
        <source>Under that licence everyone may:</source>
        <translation>Nos termos dessa licença, todos podem:</translation>
    </message>
    <message>
        <source>1) run, study, copy and share the program;</source>
        <translation>1) usar, estudar, copiar e partilhar o programa;</translation>
    </message>
    <message>
        <source>2) change it and pass on changed copies, with their source code, under the same licence.</source>
        <translation>2) alterá-lo e passar cópias alteradas, com o código-fonte, sob a mesma licença.</translation>
    </message>
    <message>
        <source>The full text of the licence: https://www.gnu.org/licenses/gpl-3.0.html</source>
        <translation>O texto completo da licença: https://www.gnu.org/licenses/gpl-3.0.html</translation>
    </message>
    <message>
        <source>Audelo comes with ABSOLUTELY NO WARRANTY, to the extent permitted by law; the authors are not liable for any damages arising from its use.</source>
        <translation>O Audelo é fornecido SEM QUALQUER GARANTIA, na medida permitida por lei; os autores não respondem por danos resultantes do seu uso.</translation>
    </message>
    <message>
        <source>About Audelo</source>
        <translation>Sobre o Audelo</translation>
    </message>
</context>
<context>
    <name>AnswerKeys</name>
    <message>
        <source>Keys: A S D F G H J choose Do to Si, W E T Y U the sharps; then 1-6 answer with that sub-step. Backspace drops the tone, N starts, R plays the question again.</source>
        <translation>Teclas: A S D F G H J escolhem Do a Si, W E T Y U os sustenidos; depois 1-6 respondem com essa subdivisão. Retrocesso larga o tom, N começa, R toca outra vez a pergunta.</translation>
    </message>
</context>
<context>
    <name>CAurisDlg</name>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Tone group %1</source>
        <translation>Grupo de tons %1</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desligado</translation>
    </message>
    <message>
        <source>1.5 s</source>
        <translation>1,5 s</translation>
    </message>
    <message>
        <source>2 s</source>
        <translation>2 s</translation>
    </message>
    <message>
        <source>3 s</source>
        <translation>3 s</translation>
    </message>
    <message>
        <source>5 s</source>
        <translation>5 s</translation>
    </message>
    <message>
        <source>Answer time</source>
        <translation>Tempo de resposta</translation>
    </message>
    <message>
        <source>&amp;Keep progress</source>
        <translation>&amp;Guardar progresso</translation>
    </message>
    <message>
        <source>&amp;Forget progress...</source>
        <translation>&amp;Esquecer progresso...</translation>
    </message>
    <message>
        <source>&amp;Progress...</source>
        <translation>&amp;Progresso...</translation>
    </message>
    <message>
        <source>The choice could not be saved in %1.</source>
        <translation>Não foi possível guardar a escolha em %1.</translation>
    </message>
    <message>
        <source>Delete every answer kept in the progress log %1?</source>
        <translation>Apagar todas as respostas guardadas no registo de progresso %1?</translation>
    </message>
    <message>
        <source>Vary loudness</source>
        <translation>Variar o volume</translation>
    </message>
    <message>
        <source>More...</source>
        <translation>Mais...</translation>
    </message>
    <message>
        <source>Mix sets...</source>
        <translation>Misturar conjuntos...</translation>
    </message>
    <message>
        <source>Course</source>
        <translation>Curso</translation>
    </message>
    <message>
        <source>Course starts from</source>
        <translation>O curso começa em</translation>
    </message>
    <message>
        <source>Press &quot;Start&quot;.</source>
        <translation>Prima &quot;Começar&quot;.</translation>
    </message>
    <message>
        <source>Press &quot;Start&quot;, or choose the first tone under &quot;%1&quot;.</source>
        <translation>Prima &quot;Começar&quot;, ou escolha o primeiro tom em &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>all twelve tones; sub-step 4 of %1</source>
        <translation>os doze tons; subdivisão 4 de %1</translation>
    </message>
    <message>
        <source>all twelve tones, sub-step 4; sub-steps 2 and 6 of %1</source>
        <translation>os doze tons, subdivisão 4; subdivisões 2 e 6 de %1</translation>
    </message>
    <message>
        <source>all twelve tones, sub-steps 2, 4 and 6; sub-steps 3 and 5 of %1</source>
        <translation>os doze tons, subdivisões 2, 4 e 6; subdivisões 3 e 5 de %1</translation>
    </message>
    <message>
        <source>Course level %1 of %2: %3.</source>
        <translation>Nível %1 de %2 do curso: %3.</translation>
    </message>
    <message>
        <source>This is the top level; the course goes on at it.</source>
        <translation>É o nível mais alto; o curso continua nele.</translation>
    </message>
    <message>
        <source>Round with feedback, question %1 of %2.</source>
        <translation>Ronda com correção, pergunta %1 de %2.</translation>
    </message>
    <message>
        <source>Round without feedback, question %1 of %2.</source>
        <translation>Ronda sem correção, pergunta %1 de %2.</translation>
    </message>
    <message>
        <source>Round without feedback over: %1 of %2 right. Press &quot;Start&quot; for a round with feedback.</source>
        <translation>Fim da ronda sem correção: %1 de %2 certas. Prima &quot;Começar&quot; para uma ronda com correção.</translation>
    </message>
    <message>
        <source>Answer noted; the next question follows.</source>
        <translation>Resposta registada; segue-se a próxima pergunta.</translation>
    </message>
    <message>
        <source>The top level is passed: there is no higher one, and the course goes on at it.</source>
        <translation>Passou o nível mais alto: não há nenhum acima, e o curso continua nele.</translation>
    </message>
    <message>
        <source>%1, sub-step %2</source>
        <translation>%1, subdivisão %2</translation>
    </message>
    <message>
        <source>%1, sub-steps %2 and %3</source>
        <translation>%1, subdivisões %2 e %3</translation>
    </message>
    <message>
        <source>Level %1 passed! Level %2 adds %3: listen. Then press &quot;Start&quot;.</source>
        <translation>Passou o nível %1! O nível %2 junta %3: ouça. Depois prima &quot;Começar&quot;.</translation>
    </message>
    <message>
        <source>Test yourself</source>
        <translation>Teste-se</translation>
    </message>
    <message>
        <source>End the test now? It will not be scored.</source>
        <translation>Terminar o teste agora? Não será pontuado.</translation>
    </message>
    <message>
        <source>The test was ended before its last question.</source>
        <translation>O teste terminou antes da última pergunta.</translation>
    </message>
    <message>
        <source>Test yourself: question %1 of %2. Each tone plays once.</source>
        <translation>Teste-se: pergunta %1 de %2. Cada tom toca uma só vez.</translation>
    </message>
    <message>
        <source>The noise between the questions could not be made in the temporary folder %1; the test goes on without it.</source>
        <translation>Não foi possível criar o ruído entre as perguntas na pasta temporária %1; o teste continua sem ele.</translation>
    </message>
    <message>
        <source>&quot;Keep progress&quot; is off, so the course does not count the answers.</source>
        <translation>&quot;Guardar progresso&quot; está desligado, por isso o curso não conta as respostas.</translation>
    </message>
    <message>
        <source>Answer this question first: the course counts every one.</source>
        <translation>Responda primeiro a esta pergunta: o curso conta todas.</translation>
    </message>
    <message>
        <source>no [Settings] group</source>
        <translation>sem o grupo [Settings]</translation>
    </message>
    <message>
        <source>the Path in the [Settings] group is %1 bytes long, longer than the %2 bytes a path can have on this system</source>
        <translation>o Path no grupo [Settings] tem %1 bytes, mais do que os %2 bytes que um caminho pode ter neste sistema</translation>
    </message>
    <message>
        <source>no folder of sounds: no Path in the [Settings] group</source>
        <translation>nenhuma pasta de sons: falta Path no grupo [Settings]</translation>
    </message>
    <message>
        <source>Reading the course from the progress log...</source>
        <translation>A ler o curso do registo de progresso...</translation>
    </message>
    <message>
        <source>The MIDI input %1 is gone.</source>
        <translation>A entrada MIDI %1 foi desligada.</translation>
    </message>
    <message>
        <source>MIDI keyboard</source>
        <translation>Teclado MIDI</translation>
    </message>
    <message>
        <source>Every MIDI input</source>
        <translation>Todas as entradas MIDI</translation>
    </message>
    <message>
        <source>No MIDI input</source>
        <translation>Nenhuma entrada MIDI</translation>
    </message>
    <message>
        <source>octave %1</source>
        <translation>oitava %1</translation>
    </message>
    <message>
        <source>Octave %1 (C%1 to B%1)</source>
        <translation>Oitava %1 (Do%1 a Si%1)</translation>
    </message>
    <message>
        <source>&amp;Registers</source>
        <translation>&amp;Registos</translation>
    </message>
    <message>
        <source>The catalogue&apos;s octave only</source>
        <translation>Só a oitava do catálogo</translation>
    </message>
    <message>
        <source>Hold out an octave</source>
        <translation>Deixar uma oitava de fora</translation>
    </message>
    <message>
        <source>No octave held out</source>
        <translation>Nenhuma oitava de fora</translation>
    </message>
    <message>
        <source>Hold out a timbre</source>
        <translation>Deixar um timbre de fora</translation>
    </message>
    <message>
        <source>No timbre held out</source>
        <translation>Nenhum timbre de fora</translation>
    </message>
    <message>
        <source>Off (the course: %1 s)</source>
        <translation>Desligado (o curso: %1 s)</translation>
    </message>
    <message>
        <source>To pass, each tone needs %1 right of its last %2 questions, on at least 2 days, each answered within %3 s.</source>
        <translation>Para passar, cada tom precisa de %1 certas nas suas últimas %2 perguntas, em pelo menos 2 dias, cada uma respondida em %3 s.</translation>
    </message>
    <message>
        <source>%1: no questions yet</source>
        <translation>%1: ainda sem perguntas</translation>
    </message>
    <message>
        <source>1 more question</source>
        <translation>mais 1 pergunta</translation>
    </message>
    <message>
        <source>%1 more questions</source>
        <translation>mais %1 perguntas</translation>
    </message>
    <message>
        <source>1 more right</source>
        <translation>mais 1 certa</translation>
    </message>
    <message>
        <source>%1 more right</source>
        <translation>mais %1 certas</translation>
    </message>
    <message>
        <source>another day</source>
        <translation>outro dia</translation>
    </message>
    <message>
        <source>1 day</source>
        <translation>1 dia</translation>
    </message>
    <message>
        <source>%1 days</source>
        <translation>%1 dias</translation>
    </message>
    <message>
        <source>%1: %2 of %3 right on %4, still %5</source>
        <translation>%1: %2 de %3 certas em %4, faltam ainda %5</translation>
    </message>
    <message>
        <source>Now: %1.</source>
        <translation>Agora: %1.</translation>
    </message>
    <message>
        <source>First tick one or more tones under &quot;Tone Selection&quot;, or turn on &quot;Course&quot; under &quot;Menu&quot;; then press &quot;Start&quot;.</source>
        <translation>Primeiro marque um ou mais tons em &quot;Escolha de tons&quot;, ou ligue &quot;Curso&quot; em &quot;Menu&quot;; depois prima &quot;Começar&quot;.</translation>
    </message>
    <message>
        <source>Score: right at the first answer (retries)</source>
        <translation>Pontuação: certas à primeira resposta (repetições)</translation>
    </message>
    <message>
        <source>No sound: this question is not counted. Press &quot;Start&quot; once the sound works.</source>
        <translation>Sem som: esta pergunta não conta. Prima &quot;Começar&quot; quando o som funcionar.</translation>
    </message>
    <message>
        <source>Check that a sound server (PulseAudio or PipeWire) runs for this user, that an output device is there and not muted, and that ALSA&apos;s plugin for the server is installed (libasound2-plugins). Until a tone can be heard, no question is counted.</source>
        <translation>Verifique que um servidor de som (PulseAudio ou PipeWire) corre para este utilizador, que há um dispositivo de saída sem o som cortado, e que o plugin do ALSA para o servidor está instalado (libasound2-plugins). Enquanto nenhum tom se puder ouvir, nenhuma pergunta conta.</translation>
    </message>
    <message>
        <source>%1 of %2 questions right at the first answer; retries: %3 right of %4.</source>
        <translation>%1 de %2 perguntas certas à primeira resposta; repetições: %3 certas de %4.</translation>
    </message>
    <message>
        <source>Sing</source>
        <translation>Cantar</translation>
    </message>
    <message>
        <source>Nothing was heard.</source>
        <translation>Nada foi ouvido.</translation>
    </message>
    <message>
        <source>Only noise was heard: sing one tone and hold it.</source>
        <translation>Só se ouviu ruído: cante um tom e sustente-o.</translation>
    </message>
    <message>
        <source>No steady pitch: hold the tone for a second.</source>
        <translation>Sem altura estável: sustente o tom por um segundo.</translation>
    </message>
    <message>
        <source>Out of range: sing between C2 and C7.</source>
        <translation>Fora do alcance: cante entre Dó2 e Dó7.</translation>
    </message>
    <message>
        <source>Sing: %1</source>
        <translation>Cante: %1</translation>
    </message>
    <message>
        <source>Sing the named tone and hold it.</source>
        <translation>Cante o tom pedido e sustente-o.</translation>
    </message>
    <message>
        <source>Right: %1, %2 cents.</source>
        <translation>Certo: %1, %2 cents.</translation>
    </message>
    <message>
        <source>Wrong: you sang %1, %2 cents from %3.</source>
        <translation>Errado: cantou %1, a %2 cents de %3.</translation>
    </message>
    <message>
        <source>The sound input could not be opened, so Sing cannot hear you.</source>
        <translation>Não foi possível abrir a entrada de som; Cantar não o consegue ouvir.</translation>
    </message>
    <message>
        <source>Tone %1 of %2: sing it and hold it. The result comes after the last.</source>
        <translation>Tom %1 de %2: cante-o e sustente-o. O resultado vem depois do último.</translation>
    </message>
    <message>
        <source>Test yourself: sing the twelve tones</source>
        <translation>Teste-se: cante os doze tons</translation>
    </message>
    <message>
        <source>Test done</source>
        <translation>Teste concluído</translation>
    </message>
    <message>
        <source>%1 of %2 sung right; %3 cents from the named tones on average.</source>
        <translation>%1 de %2 cantados certos; em média a %3 cents dos tons pedidos.</translation>
    </message>
    <message>
        <source>System default</source>
        <translation>Predefinição do sistema</translation>
    </message>
    <message>
        <source>The input &quot;%1&quot; chosen for Sing is not there; Sing listens on the system&apos;s default input.</source>
        <translation>A entrada &quot;%1&quot; escolhida para Cantar não existe; Cantar ouve a entrada predefinida do sistema.</translation>
    </message>
    <message>
        <source>Practice trial %1 of %2: not scored. Each tone plays once.</source>
        <translation>Ensaio de prática %1 de %2: não conta. Cada tom toca uma só vez.</translation>
    </message>
    <message>
        <source>Test yourself: trial %1 of %2. Each tone plays once.</source>
        <translation>Teste-se: ensaio %1 de %2. Cada tom toca uma só vez.</translation>
    </message>
    <message>
        <source>Short test, 36 tones</source>
        <translation>Teste curto, 36 tons</translation>
    </message>
    <message>
        <source>Not read: %1</source>
        <translation>Não lido: %1</translation>
    </message>
    <message>
        <source>This test plays the set &quot;%1&quot;, which is not among the sets beside the one being played (%2).</source>
        <translation>Este teste toca o conjunto &quot;%1&quot;, que não está entre os conjuntos ao lado do que está a tocar (%2).</translation>
    </message>
    <message>
        <source>This test plays octave %1 of the set &quot;%2&quot;, but %3 does not hold every tone of that octave.</source>
        <translation>Este teste toca a oitava %1 do conjunto &quot;%2&quot;, mas %3 não tem todos os tons dessa oitava.</translation>
    </message>
</context>
<context>
    <name>CConfusionMap</name>
    <message>
        <source>%1 answered as %2: %3 of %4 first answers</source>
        <translation>%1 respondido como %2: %3 de %4 primeiras respostas</translation>
    </message>
    <message>
        <source>Answered tone</source>
        <translation>Tom respondido</translation>
    </message>
</context>
<context>
    <name>CCourseStartDlg</name>
    <message>
        <source>Audelo - First tone of the course</source>
        <translation>Audelo - Primeiro tom do curso</translation>
    </message>
    <message>
        <source>The course begins with one tone and adds the others one at a time, the nearest first. Choose the tone it starts from; until the first answer it can be changed in the menu.</source>
        <translation>O curso começa com um tom e junta os outros um a um, primeiro os mais próximos. Escolha o tom com que começa; até à primeira resposta pode mudá-lo no menu.</translation>
    </message>
    <message>
        <source>First tone of the course</source>
        <translation>Primeiro tom do curso</translation>
    </message>
</context>
<context>
    <name>CDialog</name>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fechar</translation>
    </message>
</context>
<context>
    <name>CMixSetsDlg</name>
    <message>
        <source>Audelo - Mix sets</source>
        <translation>Audelo - Misturar conjuntos</translation>
    </message>
    <message>
        <source>Each question plays from one of the ticked sets, drawn at random. Tick two or more; one alone is played as the only set.</source>
        <translation>Cada pergunta toca a partir de um dos conjuntos assinalados, escolhido ao acaso. Assinale dois ou mais; um só é tocado como o único conjunto.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>CProgressDlg</name>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>Ficheiros CSV (*.csv);;Todos os ficheiros (*)</translation>
    </message>
    <message>
        <source>Export progress</source>
        <translation>Exportar progresso</translation>
    </message>
    <message>
        <source>Import progress</source>
        <translation>Importar progresso</translation>
    </message>
    <message>
        <source>The progress log %1 cannot be used: %2</source>
        <translation>O registo de progresso %1 não pode ser usado: %2</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progresso</translation>
    </message>
    <message>
        <source>This session</source>
        <translation>Esta sessão</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Hoje</translation>
    </message>
    <message>
        <source>Last 7 days</source>
        <translation>Últimos 7 dias</translation>
    </message>
    <message>
        <source>Last 30 days</source>
        <translation>Últimos 30 dias</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Todo o período</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Exportar...</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Importar...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>&amp;Period:</source>
        <translation>&amp;Período:</translation>
    </message>
    <message>
        <source>&amp;Recording set:</source>
        <translation>&amp;Conjunto de gravações:</translation>
    </message>
    <message>
        <source>Tone</source>
        <translation>Tom</translation>
    </message>
    <message>
        <source>Answers</source>
        <translation>Respostas</translation>
    </message>
    <message>
        <source>Right at first</source>
        <translation>Acerto à 1ª</translation>
    </message>
    <message>
        <source>Median reaction</source>
        <translation>Reação mediana</translation>
    </message>
    <message>
        <source>Mean error</source>
        <translation>Erro médio</translation>
    </message>
    <message>
        <source>Tone played (down) against tone answered (across), first answers:</source>
        <translation>Tom tocado (vertical) contra tom respondido (horizontal), primeiras respostas:</translation>
    </message>
    <message>
        <source>Error of first answers in sub-steps (1/6 semitone)</source>
        <translation>Erro das primeiras respostas em subdivisões (1/6 de semitom)</translation>
    </message>
    <message>
        <source>Each day: right at first (%) and median reaction (s)</source>
        <translation>Por dia: acerto à 1ª (%) e reação mediana (s)</translation>
    </message>
    <message>
        <source>All sets</source>
        <translation>Todos os conjuntos</translation>
    </message>
    <message>
        <source>Answers in this period: %1</source>
        <translation>Respostas neste período: %1</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 cents sharp</source>
        <translation>%1 cents acima</translation>
    </message>
    <message>
        <source>%1 cents flat</source>
        <translation>%1 cents abaixo</translation>
    </message>
    <message>
        <source>%1 cents</source>
        <translation>%1 cents</translation>
    </message>
    <message>
        <source>First answers</source>
        <translation>Primeiras respostas</translation>
    </message>
    <message>
        <source>Right at first (%)</source>
        <translation>Acerto à 1ª (%)</translation>
    </message>
    <message>
        <source>Median reaction (s)</source>
        <translation>Reação mediana (s)</translation>
    </message>
    <message>
        <source>Exported to %1.</source>
        <translation>Exportado para %1.</translation>
    </message>
    <message>
        <source>Nothing exported. %1</source>
        <translation>Nada exportado. %1</translation>
    </message>
    <message>
        <source>Nothing imported. %1</source>
        <translation>Nada importado. %1</translation>
    </message>
    <message>
        <source>%1 answers added from %2, %3 already there.</source>
        <translation>%1 respostas adicionadas de %2, %3 já existiam.</translation>
    </message>
    <message>
        <source>Too late</source>
        <translation>Tarde demais</translation>
    </message>
    <message>
        <source>Test yourself: score (of 36) and tone accuracy (%)</source>
        <translation>Teste-se: pontuação (em 36) e acerto de tons (%)</translation>
    </message>
    <message>
        <source>Score (of 36)</source>
        <translation>Pontuação (em 36)</translation>
    </message>
    <message>
        <source>Tone accuracy (%)</source>
        <translation>Acerto de tons (%)</translation>
    </message>
    <message>
        <source>Cancel import</source>
        <translation>Cancelar importação</translation>
    </message>
    <message>
        <source>Importing %1...</source>
        <translation>A importar %1...</translation>
    </message>
    <message>
        <source>Import stopped: the %1 answers added before it stay in the log. %2</source>
        <translation>Importação interrompida: as %1 respostas adicionadas antes ficam no registo. %2</translation>
    </message>
    <message>
        <source>Import cancelled: the %1 answers added from %2 before it stay in the log (%3 were there already); importing the file again adds the rest.</source>
        <translation>Importação cancelada: as %1 respostas adicionadas de %2 antes disso ficam no registo (%3 já lá estavam); importar o ficheiro de novo adiciona o resto.</translation>
    </message>
    <message>
        <source>&amp;Octave:</source>
        <translation>&amp;Oitava:</translation>
    </message>
    <message>
        <source>&amp;Timbre:</source>
        <translation>&amp;Timbre:</translation>
    </message>
    <message>
        <source>Test yourself each day: right at first (%), held out (dashed) beside trained</source>
        <translation>Teste-se, dia a dia: acerto à 1ª (%), o que ficou de fora (tracejado) ao lado do treinado</translation>
    </message>
    <message>
        <source>(none named)</source>
        <translation>(sem família)</translation>
    </message>
    <message>
        <source>All octaves</source>
        <translation>Todas as oitavas</translation>
    </message>
    <message>
        <source>Octave %1</source>
        <translation>Oitava %1</translation>
    </message>
    <message>
        <source>All timbres</source>
        <translation>Todos os timbres</translation>
    </message>
    <message>
        <source>Octave or timbre</source>
        <translation>Oitava ou timbre</translation>
    </message>
    <message>
        <source>By octave</source>
        <translation>Por oitava</translation>
    </message>
    <message>
        <source>By timbre</source>
        <translation>Por timbre</translation>
    </message>
    <message>
        <source>Trained octaves</source>
        <translation>Oitavas treinadas</translation>
    </message>
    <message>
        <source>Held-out octave %1</source>
        <translation>Oitava %1, de fora</translation>
    </message>
    <message>
        <source>Trained sets</source>
        <translation>Conjuntos treinados</translation>
    </message>
    <message>
        <source>Held-out %1</source>
        <translation>%1, de fora</translation>
    </message>
    <message>
        <source>All tests</source>
        <translation>Todos os testes</translation>
    </message>
    <message>
        <source>%1: accuracy (%)</source>
        <translation>%1: acerto (%)</translation>
    </message>
</context>
<context>
    <name>CSelfTestResultDlg</name>
    <message>
        <source>Test yourself: result</source>
        <translation>Teste-se: resultado</translation>
    </message>
    <message>
        <source>Tone accuracy:</source>
        <translation>Acerto de tons:</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Score (an exact tone 1, a neighbour semitone 0.75):</source>
        <translation>Pontuação (tom exato 1, semitom vizinho 0,75):</translation>
    </message>
    <message>
        <source>Mean error:</source>
        <translation>Erro médio:</translation>
    </message>
    <message>
        <source>Median reaction time:</source>
        <translation>Tempo de reação mediano:</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Right (%)</source>
        <translation>Acertos (%)</translation>
    </message>
    <message>
        <source>Median reaction (s)</source>
        <translation>Reação mediana (s)</translation>
    </message>
    <message>
        <source>Right per tone (%), aim: 90 %</source>
        <translation>Acertos por tom (%), objetivo: 90 %</translation>
    </message>
    <message>
        <source>Median reaction per tone (s), aim: within 2 s</source>
        <translation>Reação mediana por tom (s), objetivo: até 2 s</translation>
    </message>
    <message>
        <source>Keep progress is off: this result is not kept.</source>
        <translation>Guardar progresso está desligado: este resultado não é guardado.</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>%1 semitones between the tones named, %2 cents between the frequencies</source>
        <translation>%1 semitons entre os tons nomeados, %2 cents entre as frequências</translation>
    </message>
</context>
<context>
    <name>CSingView</name>
    <message>
        <source>Play the named tone after each verdict</source>
        <translation>Tocar o tom pedido depois de cada veredicto</translation>
    </message>
    <message>
        <source>&amp;Next tone</source>
        <translation>&amp;Próximo tom</translation>
    </message>
    <message>
        <source>Sing</source>
        <translation>Cantar</translation>
    </message>
    <message>
        <source>Input level</source>
        <translation>Nível de entrada</translation>
    </message>
    <message>
        <source>Cents from the named tone</source>
        <translation>Cents a partir do tom pedido</translation>
    </message>
    <message>
        <source>Sing the named tone and hold it.</source>
        <translation>Cante o tom pedido e sustente-o.</translation>
    </message>
    <message>
        <source>Input level:</source>
        <translation>Nível de entrada:</translation>
    </message>
    <message>
        <source>Named</source>
        <translation>Pedido</translation>
    </message>
    <message>
        <source>Sung</source>
        <translation>Cantado</translation>
    </message>
    <message>
        <source>Cents</source>
        <translation>Cents</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fechar</translation>
    </message>
    <message>
        <source>&amp;Input</source>
        <translation>&amp;Entrada</translation>
    </message>
</context>
<context>
    <name>CSoundSetList</name>
    <message>
        <source>Audelo - Recording sets</source>
        <translation>Audelo - Conjuntos de gravações</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>CSungFigures</name>
    <message>
        <source>Tone named</source>
        <translation>Tom pedido</translation>
    </message>
    <message>
        <source>Sung</source>
        <translation>Cantado</translation>
    </message>
    <message>
        <source>Sung right</source>
        <translation>Cantado certo</translation>
    </message>
    <message>
        <source>Mean distance</source>
        <translation>Distância média</translation>
    </message>
    <message>
        <source>Singing each day: sung right (%) and mean distance (cents)</source>
        <translation>Canto em cada dia: cantado certo (%) e distância média (cents)</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>%1 cents</source>
        <translation>%1 cents</translation>
    </message>
    <message>
        <source>Sung right (%)</source>
        <translation>Cantado certo (%)</translation>
    </message>
    <message>
        <source>Mean distance (cents)</source>
        <translation>Distância média (cents)</translation>
    </message>
</context>
<context>
    <name>CTestReportDlg</name>
    <message>
        <source>%1: result</source>
        <translation>%1: resultado</translation>
    </message>
    <message>
        <source>%1, %2. Sets: %3.</source>
        <translation>%1, %2. Conjuntos: %3.</translation>
    </message>
    <message>
        <source>Split-half reliability (odd against even trials, corrected for length): %1</source>
        <translation>Fiabilidade por metades (ensaios ímpares contra pares, corrigida para o comprimento): %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Reference accuracy from studies: %1</source>
        <translation>Acerto de referência dos estudos: %1</translation>
    </message>
    <message>
        <source>Keep progress is off: this result is not kept.</source>
        <translation>Guardar progresso está desligado: este resultado não é guardado.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Save report...</source>
        <translation>Guardar relatório...</translation>
    </message>
    <message>
        <source>test report %1.pdf</source>
        <translation>relatorio do teste %1.pdf</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Guardar relatório</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>The report could not be written to %1: %2</source>
        <translation>Não foi possível escrever o relatório em %1: %2</translation>
    </message>
</context>
<context>
    <name>Feedback</name>
    <message>
        <source>1 semitone</source>
        <translation>1 semitom</translation>
    </message>
    <message>
        <source>%1 semitones</source>
        <translation>%1 semitons</translation>
    </message>
    <message>
        <source>1 sub-step</source>
        <translation>1 subdivisão</translation>
    </message>
    <message>
        <source>%1 sub-steps</source>
        <translation>%1 subdivisões</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 e %2</translation>
    </message>
    <message>
        <source>Wrong! You chose %1; the tone asked is %2, %3 lower. Listen to your choice, then to the same question again...</source>
        <translation>Errado! Escolheu %1; o tom pedido é %2, %3 abaixo. Ouça a sua escolha e depois a mesma pergunta outra vez...</translation>
    </message>
    <message>
        <source>Wrong! You chose %1; the tone asked is %2, %3 higher. Listen to your choice, then to the same question again...</source>
        <translation>Errado! Escolheu %1; o tom pedido é %2, %3 acima. Ouça a sua escolha e depois a mesma pergunta outra vez...</translation>
    </message>
    <message>
        <source>The same question again: listen and answer...</source>
        <translation>A mesma pergunta outra vez: ouça e responda...</translation>
    </message>
    <message>
        <source>Too late: no answer within the answer time of %1 s. Counted as wrong; the same question plays again...</source>
        <translation>Tarde demais: nenhuma resposta dentro do tempo de resposta de %1 s. Conta como errado; a mesma pergunta toca outra vez...</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Audelo Help</source>
        <translation>Ajuda do Audelo</translation>
    </message>
    <message>
        <source>help.html</source>
        <extracomment>The file name of the help page written in this language, among the program&apos;s resources (res/audelo.qrc).</extracomment>
        <translation>help_pt.html</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Help...</source>
        <translation>Ajuda...</translation>
    </message>
    <message>
        <source>Tone Selection</source>
        <translation>Escolha de tons</translation>
    </message>
    <message>
        <source>Frequency Options</source>
        <translation>Opções de frequência</translation>
    </message>
    <message>
        <source>Program Options</source>
        <translation>Opções do programa</translation>
    </message>
    <message>
        <source>&amp;About Audelo...</source>
        <translation>&amp;Sobre o Audelo...</translation>
    </message>
    <message>
        <source>&amp;Menu</source>
        <translation>&amp;Menu</translation>
    </message>
    <message>
        <source>Right at first (retries)</source>
        <translation>Certas à 1.ª (repetições)</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>Audelo - Warning</source>
        <translation>Audelo - Aviso</translation>
    </message>
    <message>
        <source>Audelo</source>
        <translation>Audelo</translation>
    </message>
</context>
<context>
    <name>SetNames</name>
    <message>
        <source>piano</source>
        <translation>piano</translation>
    </message>
    <message>
        <source>harp</source>
        <translation>harpa</translation>
    </message>
    <message>
        <source>clarinet</source>
        <translation>clarinete</translation>
    </message>
    <message>
        <source>guitar</source>
        <translation>guitarra</translation>
    </message>
    <message>
        <source>voice</source>
        <translation>voz</translation>
    </message>
    <message>
        <source>tuba</source>
        <translation>tuba</translation>
    </message>
    <message>
        <source>marimba</source>
        <translation>marimba</translation>
    </message>
    <message>
        <source>synth</source>
        <translation>sintetizador</translation>
    </message>
    <message>
        <source>sine</source>
        <translation>sinusoide</translation>
    </message>
    <message>
        <source>organ</source>
        <translation>órgão</translation>
    </message>
    <message>
        <source>strings</source>
        <translation>cordas</translation>
    </message>
</context>
<context>
    <name>TestPresets</name>
    <message>
        <source>Pitch naming, 40 tones</source>
        <translation>Nomear alturas, 40 tons</translation>
    </message>
    <message>
        <source>Pitch naming with loudness and reaction time, 108 trials</source>
        <translation>Nomear alturas com intensidade e tempo de reação, 108 ensaios</translation>
    </message>
    <message>
        <source>absolute pitch, mean</source>
        <translation>ouvido absoluto, média</translation>
    </message>
    <message>
        <source>others, mean</source>
        <translation>outros, média</translation>
    </message>
</context>
<context>
    <name>TestReport</name>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Trials</source>
        <translation>Ensaios</translation>
    </message>
    <message>
        <source>Exact</source>
        <translation>Exatos</translation>
    </message>
    <message>
        <source>Accuracy</source>
        <translation>Acerto</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Pontuação</translation>
    </message>
    <message>
        <source>Mean error (semitones)</source>
        <translation>Erro médio (semitons)</translation>
    </message>
    <message>
        <source>Mean error (cents)</source>
        <translation>Erro médio (cents)</translation>
    </message>
    <message>
        <source>Median reaction (s)</source>
        <translation>Reação mediana (s)</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>Whole test</source>
        <translation>Teste inteiro</translation>
    </message>
    <message>
        <source>Part: %1</source>
        <translation>Parte: %1</translation>
    </message>
    <message>
        <source>Timbre: %1</source>
        <translation>Timbre: %1</translation>
    </message>
    <message>
        <source>Octave %1</source>
        <translation>Oitava %1</translation>
    </message>
    <message>
        <source>Level %1</source>
        <translation>Nível %1</translation>
    </message>
    <message>
        <source>The reference figures are means that studies found for their listeners; they are shown beside yours for comparison only. A score above or below them is no diagnosis: studies set their thresholds between 20 % and 100 %, and a score moves from one test to the next by chance (see the split-half figure).</source>
        <translation>Os valores de referência são médias que estudos encontraram para os seus ouvintes; aparecem ao lado dos seus apenas para comparação. Uma pontuação acima ou abaixo deles não é um diagnóstico: os estudos põem os limiares entre 20 % e 100 %, e uma pontuação varia por acaso de um teste para o seguinte (veja a fiabilidade por metades).</translation>
    </message>
    <message>
        <source>Accuracy (%) and the references</source>
        <translation>Acerto (%) e as referências</translation>
    </message>
    <message>
        <source>Yours</source>
        <translation>O seu</translation>
    </message>
    <message>
        <source>Test report: %1</source>
        <translation>Relatório do teste: %1</translation>
    </message>
    <message>
        <source>the PDF writer could not start</source>
        <translation>o escritor de PDF não conseguiu começar</translation>
    </message>
    <message>
        <source>Taken: %1</source>
        <translation>Feito: %1</translation>
    </message>
    <message>
        <source>Follows: %1</source>
        <translation>Segue: %1</translation>
    </message>
    <message>
        <source>Sets: %1</source>
        <translation>Conjuntos: %1</translation>
    </message>
    <message>
        <source>Split-half reliability (odd against even trials, corrected for length): %1</source>
        <translation>Fiabilidade por metades (ensaios ímpares contra pares, corrigida para o comprimento): %1</translation>
    </message>
    <message>
        <source>Reference accuracy from studies</source>
        <translation>Acerto de referência dos estudos</translation>
    </message>
</context>
</TS>
