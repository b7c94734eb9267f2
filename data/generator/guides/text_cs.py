# Czech text of the guide; build_guides.py makes Docs/GuideCze.html of it.
TITLE = 'Tarnvik — Pravidla a návod'
BODY = r'''
<header>
<h1>Tarnvik</h1>
<p>Pravidla a návod. Šachová hra na desce 8×8, v níž sebrané figury mění stranu: co vezmete, jde vám do ruky, a můžete to později vrátit na desku jako svou vlastní figuru.</p>
</header>
<nav>
<a href="#overview">Hra</a><a href="#board">Deska</a><a href="#pieces">Figury</a><a href="#promotion">Proměna</a><a href="#drops">Braní a nasazování</a><a href="#end">Konec hry</a><a href="#program">Ovládání programu</a>
</nav>
<main>

<h2 id="overview">Hra ve zkratce</h2>
<p>Bílý a černý se střídají v tazích, začíná bílý. Cílem je dát soupeřovu králi <b>mat</b>. Od obyčejných šachů se Tarnvik liší třemi věcmi:</p>
<ul>
<li><b>Sebrané figury mění stranu.</b> Figura, kterou seberete, přejde do vaší <i>zásoby</i> (do ruky). V některém z dalších tahů ji místo tahu můžete <i>nasadit</i> na libovolné volné pole jako svou figuru.</li>
<li><b>Proměna je povinná.</b> Pěšci, jezdci, střelci a věže se promění při každém tahu do tří řad nejblíže soupeři, uvnitř nich nebo z nich ven.</li>
<li><b>Některé figury táhnou jinak:</b> pěšec táhne i bere rovně vpřed, jezdec skáče jen dopředu (nebo ustoupí stranou) a dáma je krokující figura s krátkým dosahem.</li>
</ul>
<p>Neexistuje rošáda, dvojkrok pěšce ani braní mimochodem.</p>

<h2 id="board">Deska a základní postavení</h2>
<p>Deska má osm sloupců A–H a osm řad 1–8. Bílý začíná na řadách 1–3 a postupuje nahoru, černý začíná na řadách 6–8 a postupuje dolů. Sloupce A a H jsou na dvou zadních řadách obou stran prázdné. Každá strana má osm pěšců, dva jezdce, dva střelce, jednu věž, dvě dámy a krále. Postavení je pro obě strany stejné, jen otočené o půl kruhu.</p>
<div class="piece-row"><figure class="wide">@@start@@<figcaption>Základní postavení. Bílý: jezdci B1 a G1, dámy C1 a E1, král D1, střelci F1 a B2, věž G2, pěšci A3–H3.</figcaption></figure></div>

<h2 id="pieces">Jak figury táhnou</h2>
<p>Na diagramech hraje bílý směrem nahoru. Zelená tečka označuje pole, na které může figura táhnout, zelený kroužek figuru, kterou může sebrat. Figura táhne na volné pole, nebo bere soupeřovu figuru tak, že vstoupí na její pole; na pole obsazené vlastní figurou nikdy netáhne. Černé figury táhnou stejně, jen zrcadlově: jejich „vpřed“ je dolů.</p>

<div class="piece-row">
<figure>@@pawn@@<figcaption><b>@@g0@@ Pěšec.</b> O jedno pole rovně vpřed, při tahu i při braní. Žádný dvojkrok, žádné braní šikmo.</figcaption></figure>
<figure>@@knight@@<figcaption><b>@@g1@@ Jezdec (kůň).</b> Skáče o dvě řady vpřed a o jeden sloupec vlevo nebo vpravo a přeskakuje vše, co stojí mezi tím — nebo ustoupí o jedno pole stranou. Nikdy netáhne dozadu.</figcaption></figure>
<figure>@@queen@@<figcaption><b>@@g4@@ Dáma.</b> Krokující figura: o jedno pole stranou, vpřed nebo vzad, nebo o jedno pole šikmo vpřed. Nejvýše šest polí.</figcaption></figure>
</div>
<div class="piece-row">
<figure>@@bishop@@<figcaption><b>@@g2@@ Střelec.</b> Táhne libovolně daleko po diagonále, dokud nenarazí na figuru nebo okraj.</figcaption></figure>
<figure>@@rook@@<figcaption><b>@@g3@@ Věž.</b> Táhne libovolně daleko po řadě nebo sloupci.</figcaption></figure>
<figure>@@king@@<figcaption><b>@@g5@@ Král.</b> O jedno pole kterýmkoli z osmi směrů. Nikdy nesmí vstoupit na napadené pole.</figcaption></figure>
</div>
<p class="note">Jezdec na posledních dvou řadách už nemá kam skočit, stále však může ustoupit stranou — a protože stojí v zóně proměny, tímto krokem se promění.</p>

<h2 id="promotion">Proměna</h2>
<p><b>Zónou proměny</b> každé strany jsou tři řady nejblíže soupeři: pro bílého řady 6, 7 a 8, pro černého řady 3, 2 a 1.</p>
<ul>
<li>Pěšec, jezdec, střelec nebo věž se promění každým tahem, který <b>v zóně končí, v zóně začíná, nebo obojí</b>: proměnu přináší tah do zóny, tah uvnitř zóny i tah ze zóny ven.</li>
<li>Proměna je <b>povinná</b> a proběhne sama; není co vybírat. Každá z těchto figur má právě jednu proměněnou podobu.</li>
<li>Dámy a králové se nikdy nemění a proměněné figury už zůstávají, jak jsou.</li>
<li>Figura <i>nasazená</i> do zóny se nasazením nepromění; promění ji až její první tah odtud.</li>
</ul>
<div class="piece-row"><figure class="wide">@@zone@@<figcaption>Zóna bílého je vyznačena červeně, zóna černého modře. Bílá věž táhnoucí z E4 na E6 se po příchodu promění; stejně tak bílý jezdec na B7, jakmile ustoupí stranou.</figcaption></figure></div>

<h3>Proměněné figury</h3>
<p>Proměněné figury jsou kresleny červeně a zlatě s hvězdičkou a mají tvar figury, ze které vznikly, takže vždy víte, čím se po sebrání znovu stanou.</p>
<div class="piece-row">
<figure>@@ppawn@@<figcaption><b>@@g6@@ Proměněný pěšec</b> táhne jako dáma.</figcaption></figure>
<figure>@@pknight@@<figcaption><b>@@g7@@ Proměněný jezdec</b> táhne také jako dáma.</figcaption></figure>
</div>
<div class="piece-row">
<figure>@@pbishop@@<figcaption><b>@@g8@@ Proměněný střelec</b> táhne po diagonálách jako střelec a navíc může udělat jeden krok rovně libovolným směrem.</figcaption></figure>
<figure>@@prook@@<figcaption><b>@@g9@@ Proměněná věž</b> táhne jako věž a navíc může udělat jeden krok šikmo.</figcaption></figure>
</div>

<h2 id="drops">Braní a nasazování</h2>
<p>Sebraná figura mění stranu: přejde do <b>vaší zásoby</b>, a to vždy jako <b>neproměněná</b>. Sebraný proměněný pěšec se vám v ruce stane pěšcem, proměněná věž věží a tak dále.</p>
<table>
<tr><th>Sebraná figura</th><th>Přejde do zásoby toho, kdo bral, jako</th></tr>
<tr><td class="pics">@@g0@@ @@g6@@ @@g10@@ @@g16@@</td><td>pěšec</td></tr>
<tr><td class="pics">@@g1@@ @@g7@@ @@g11@@ @@g17@@</td><td>jezdec</td></tr>
<tr><td class="pics">@@g2@@ @@g8@@ @@g12@@ @@g18@@</td><td>střelec</td></tr>
<tr><td class="pics">@@g3@@ @@g9@@ @@g13@@ @@g19@@</td><td>věž</td></tr>
<tr><td class="pics">@@g4@@ @@g14@@</td><td>dáma</td></tr>
</table>
<p>Když jste na tahu, můžete <b>místo tahu</b> vzít jednu figuru ze své zásoby a <b>nasadit</b> ji na libovolné volné pole. Nasazená figura je vaše a je neproměněná. Nasazením lze dát šach, a dokonce i mat.</p>
<div class="piece-row"><figure class="wide">@@dropmate@@<figcaption>Mat nasazením. Černý nemá nic v zásobě. Bílý nasadí věž na A8: král je v šachu po řadě, pole D8 a F8 hlídá věž, na polích před ním stojí jeho vlastní pěšci a nic nemůže věž sebrat ani se postavit mezi.</figcaption></figure></div>
<p>Pro pěšce platí dvě pravidla navíc:</p>
<ul>
<li>pěšce nelze nasadit na vaši poslední řadu (pro bílého řadu 8, pro černého řadu 1);</li>
<li>pěšce nelze nasadit do sloupce, ve kterém už máte neproměněného pěšce. Proměněný pěšec v tomto sloupci nevadí.</li>
</ul>
<div class="piece-row"><figure class="wide">@@drops@@<figcaption>Bílý má v zásobě pěšce. Nesmí ho nasadit na přeškrtnutá pole: na řadu 8 a do sloupce C, kde už bílý pěšce má. Sloupec F je volný: bílá figura v něm je proměněný pěšec.</figcaption></figure></div>
<p>Krále nelze sebrat ani nasadit.</p>

<h2 id="end">Šach a konec hry</h2>
<p>Napadený král je <b>v šachu</b>. Žádný tah nesmí nechat vlastního krále napadeného; program takový tah odmítne a v bočním panelu napíše proč. Dokud je strana na tahu v šachu, je deska orámována červeně a řádek nahoře v bočním panelu to oznamuje.</p>
<table>
<tr><th>Hra končí</th><th>Výsledek</th></tr>
<tr><td><b>Matem</b>: strana na tahu je v šachu a nemá žádný přípustný tah ani nasazení.</td><td>Vyhrává soupeř.</td></tr>
<tr><td><b>Patem</b>: strana na tahu není v šachu, ale nemá žádný přípustný tah ani nasazení.</td><td>Remíza.</td></tr>
<tr><td><b>Opakováním</b>: stejná pozice — stejné figury na stejných polích a na tahu stejná strana — stojí na desce <b>počtvrté</b> od posledního braní pěšcem. Figury v zásobě se neporovnávají.</td><td>Remíza.</td></tr>
<tr><td><b>Pravidlem 100 půltahů</b>: od chvíle, kdy pěšec naposledy bral, uběhlo 100 půltahů (50 každé strany). Počítadlo vynuluje jen braní neproměněným pěšcem; nasazení ani braní jinými figurami ne.</td><td>Remíza.</td></tr>
<tr><td><b>Dohodou</b>: ve hře dvou hráčů tlačítko <span class="ui">Remíza</span> ukončí hru remízou okamžitě, proto se na ní se soupeřem nejdřív dohodněte. Ve hře s počítačem remízu nabídne: počítač ji přijme, pokud se podle svého posledního výpočtu nevidí o víc než půl pěšce vpředu; jinak ji odmítne a hra pokračuje.</td><td>Remíza.</td></tr>
<tr><td><b>Vzdáním</b>: tlačítkem <span class="ui">Vzdát se</span> se vzdává strana, která je na tahu. Ve hře s počítačem <span class="ui">Vzdát se</span> a <span class="ui">Remíza</span> působí jen ve vašem tahu.</td><td>Vyhrává soupeř.</td></tr>
</table>

<h2 id="program">Ovládání programu</h2>
<h3>Hlavní nabídka</h3>
<ul>
<li><b>Jazyk</b> — seznam v levém horním rohu přepne všechny texty programu najednou. Volba se pamatuje do příštího spuštění.</li>
<li><b>Vlastní barva polí</b> — klepnutím na dva velké čtverce zvolíte barvu tmavých polí (vlevo nahoře) a světlých polí (vpravo dole), klepnutím na kolečko barvu značek výběru. Nové barvy polí platí od příští hry, barva značek hned. Barvy se pamatují do příštího spuštění.</li>
<li><span class="ui">Animovat</span> — je-li zaškrtnuto, každý tah se po desce sekundu posouvá.</li>
<li><span class="ui">Hra s počítačem</span> — nastavte <i>hloubku výpočtu</i> (v půltazích, 1 až 32) a <i>počet sekund na tah</i>, po které smí počítač přemýšlet, a pak klepnutím na bílého nebo černého krále zvolte svou stranu. Zvolíte-li černého, počítač hned zahájí a deska se otočí černým dolů. Zatímco počítač přemýšlí, boční panel ukazuje, jak dlouho a do jaké hloubky už počítá; <span class="ui">Táhnout hned</span> ho přiměje zahrát hned nejlepší tah své poslední dokončené hloubky. Klepnutí na desku se mezitím neukládají na později: dokud počítač netáhne, jsou odmítnuta.</li>
<li><span class="ui">Dva hráči</span> — dva lidé hrají u jednoho počítače a střídají se u myši.</li>
<li><span class="ui">Přehrát hru</span> — ukáže seznam uložených her (viz níže).</li>
<li><span class="ui">Pravidla</span> — otevře tuto stránku.</li>
<li>Tlačítka v pravém horním rohu otevírají webové stránky a stránku ke stažení nejnovější verze.</li>
</ul>
<h3>Hra</h3>
<ul>
<li><b>Tah:</b> klepněte na svou figuru a potom na pole, kam má jít. Klepnutím na jinou vlastní figuru vyberete tu. Proměna proběhne sama.</li>
<li><b>Nasazení:</b> klepněte na figuru v panelu zásob vpravo (bílé figury v levém sloupci, černé v pravém; čísla ukazují, kolik jich máte), potom na volné pole. Figura se vždy bere ze zásoby strany, která je na tahu. Vybraná figura zůstane zvýrazněna, dokud ji nenasadíte nebo dokud nepadne tah. Pokud tam nasazení není dovoleno, boční panel napíše proč; klepněte na jiné volné pole.</li>
<li>Výchozí a cílové pole posledního tahu jsou podbarvena a vybraná figura, jinak cíl posledního tahu, je označena rámečkem ze soustředných čtverců. Pole, kam smí vybraná figura nebo vybraná figura ze zásoby jít, jsou označena tečkou; figura, kterou smí sebrat, kroužkem. Odmítnuté klepnutí vysvětlí boční panel až do dalšího klepnutí. Pole pod ukazatelem myši je vypsáno v bočním panelu a řádek nahoře ukazuje číslo tahu a kdo je na tahu.</li>
<li>Volba postavení otáčí desku: bílý dole, černý dole, nebo vždy dole ten, kdo je na tahu.</li>
<li><span class="ui">Vrátit tah</span> vezme zpět poslední tah každé strany (dva půltahy). Je-li zahráno méně tahů, začne hru znovu.</li>
<li><span class="ui">Vzdát se</span> a <span class="ui">Remíza</span> ukončí hru, jak je popsáno výše. <span class="ui">Návrat do menu</span> hru opustí bez uložení.</li>
<li><span class="ui">Tah počítače</span> se ve hře dvou hráčů objeví, jen je-li zapnut v souboru nastavení (viz níže); nechá počítač zahrát jeden tah za stranu, která je na tahu.</li>
</ul>
<h3>Ukládání a přehrávání her</h3>
<p>Když hra skončí, program ukáže výsledek a důvod konce hry a zeptá se na název záznamu hry. Necháte-li navržený text <i>(neukládat)</i> beze změny nebo dotaz zrušíte, hra se neuloží; pod jakýmkoli jiným názvem se uloží jako <i>název</i>.gam do složky <i>Replays</i> vedle programu (starší záznam stejného jména se nahradí).</p>
<p>Uloženou hru si prohlédnete volbou <span class="ui">Přehrát hru</span> a klepnutím na název v seznamu. Každé stisknutí <span class="ui">Další tah</span> zahraje další tah; <span class="ui">Vrátit tah</span> vrátí dva půltahy. Na konci se ukáže výsledek a další stisknutí přehraje hru od začátku. <span class="ui">Návrat do menu</span> přehrávání kdykoli ukončí.</p>
<h3>Soubor nastavení</h3>
<p>Soubor <i>Tarnvik.ini</i> vedle programu uchovává po řádcích barvu tmavých polí, barvu světlých polí, jazyk, přepínač tahu počítače, jedno vyhrazené číslo a barvu značek výběru. Program jej při ukončení přepíše. Chcete-li ve hře dvou hráčů nabízet tlačítko <span class="ui">Tah počítače</span>, napište při zavřeném programu na čtvrtý řádek <b>1</b>.</p>
</main>
<footer>Tarnvik 1.0.0</footer>
'''
