#!/usr/bin/env python3
# Writes the puzzle level's scene data: the level-manager template with its display and result panels
# (assets/prefabs/explore/关卡.json), the level root (assets/lowgame/scene/1.json), the curtain with the level
# camera (assets/prefabs/explore/转场.json) and the playground scene (assets/scenes/level.json).
import json, os
A=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
def sprite(name, path, size=1.04, layer='Default', order=0, active=True, pos=(0,0,0), children=None, extra=None, tag=None):
    n={'name':name,'position':list(pos),'components':[{'type':'SpriteRenderer','sprite':path,'size':[size,size],'sortingLayer':layer,'sortingOrder':order}]}
    if not active: n['active']=False
    if tag: n['tag']=tag
    if extra: n['components']+=extra
    if children: n['children']=children
    return n
def unit(name, path, size=0.92, tag=None, children=None, extra=None):
    return {'name':name,'tag':tag or '', 'components':[{'type':'SortingGroup','sortingLayer':'Default','sortingOrder':0}]+(extra or []),
            'children':[sprite('图', path, size, pos=(0,0.06,0))]+(children or [])}
def arr(name, items): return {'name':name,'children':items}
ground=[sprite(str(i), 'sprites/tiles/ground_%d'%(i+1), 1.02, 'Background', tag='地面', extra=[{'type':'block'}]) for i in range(5)]
def obst(i,p,s=1.0): return unit(str(i), p, s, '障碍')
rocks=[obst(0,'sprites/tiles/wall'),obst(1,'sprites/map/rock_big',0.95),obst(2,'sprites/map/rock_small',0.8),obst(3,'sprites/tiles/wall')]
water=[obst(0,'sprites/tiles/water_1',1.02),obst(1,'sprites/tiles/water_2',1.02)]
bamboo=[obst(i,'sprites/tiles/bamboo',1.0) for i in range(5)]
grass=[obst(0,'sprites/tiles/grass'),obst(1,'sprites/map/item_caocong',0.95),obst(2,'sprites/map/bush_round',0.95),obst(3,'sprites/tiles/grass'),obst(4,'sprites/map/bush_flowering',0.95)]
fl=['sprites/tiles/flowers','sprites/map/flowers_pink','sprites/map/flowers_yellow','sprites/map/flowers_white','sprites/map/flowers_lilac']
flowers=[obst(i,fl[i%5],0.95) for i in range(10)]
tr=['sprites/tiles/tree','sprites/map/tree_round','sprites/map/tree_fir','sprites/map/tree_fruit']
trees=[obst(i,tr[i],1.15) for i in range(4)]
portals=[unit('鬼打墙%dobj'%k,'sprites/tiles/portal_%d'%k,0.96,None,[{'name':'1','tag':'传送','components':[{'type':'delivery'}]}]) for k in range(1,6)]
enemy=unit('敌人obj','sprites/explore/enemy',0.9,'敌人',[{'name':n,'tag':'敌人范围','position':p} for n,p in (('上',[0,1,0]),('下',[0,-1,0]),('左',[-1,0,0]),('右',[1,0,0]))])
templates={'name':'模板','active':False,'children':[
  arr('地面obj',ground),arr('障碍obj',rocks),arr('水面obj',water),arr('竹子obj',bamboo),arr('草丛obj',grass),arr('花丛obj',flowers),arr('树obj',trees),
  unit('终点','sprites/tiles/goal_flag',0.95,'终点'),enemy,unit('不稳定方块obj','sprites/explore/bubble',0.9,'不稳定的砖块',[{'name':'trigger','tag':'不稳定砖块'}]),
  *portals,unit('武器1obj','sprites/explore/sword',0.8,'武器'),unit('猫娘obj','sprites/cats/catgirl_red_idle',1.25,'猫娘'),
  unit('移动城市obj','sprites/explore/castle',1.0,'移动城堡'),unit('箱子obj','sprites/tiles/box',0.9,'箱子'),
  unit('食物obj','sprites/items/yu',0.7,'资源'),unit('血量obj','sprites/fx/heart',0.6,'血量')]}
# --- UI
def rect(w,h,anchor=None,pivot=None):
    r={'type':'RectTransform','size':[w,h]}
    if anchor: r['anchor']=anchor
    if pivot: r['pivot']=pivot
    return r
def img(name,path,w,h,pos=(0,0),color=None,active=True,children=None,extra=None,sliced=None):
    c={'type':'Image','raycastTarget':False}
    if path: c['sprite']=path
    if color: c['color']=color
    if sliced: c.update({'imageType':'sliced','border':sliced})
    n={'name':name,'position':[pos[0],pos[1],0],'components':[rect(w,h),c]+(extra or [])}
    if not active: n['active']=False
    if children: n['children']=children
    return n
def text(name,t,size,w,h,pos=(0,0),color='#4a3428',align='center',wrap=False):
    return {'name':name,'position':[pos[0],pos[1],0],'components':[rect(w,h),{'type':'Text','text':t,'fontSize':size,'alignment':align,'color':color,'wrap':wrap,'shrinkToFit':True,'raycastTarget':False}]}
def button(name,label,op,w,h,pos,path='sprites/ui/button',icon=None,depth=4):
    target='/'.join(['..']*depth)
    kids=[text('Text',label,52,w-40,h-20,(30 if icon else 0,4),'#ffffff')]
    if icon: kids.insert(0,img('图标',icon,76,76,(-w/2+70,4)))
    return {'name':name,'position':[pos[0],pos[1],0],'components':[rect(w,h),{'type':'Image','sprite':path,'imageType':'sliced','border':[64,28,64,24]},
        {'type':'Button','onClick':[{'target':target,'op':'LevelManager.'+op}],'pressedColor':'#f0c890'}],'children':kids}
star=lambda name,x,y,s,active=True: img(name,'sprites/ui/star',s,s,(x,y))
segs=[img(str(k),'sprites/ui/expbar_fill',54,30,(-135+k*54-27+3,0),extra=[],children=None) for k in range(1,6)]
for s in segs:
    s['components'][1].update({'imageType':'filled','fillMethod':'horizontal','fillAmount':0})
topbar={'name':'顶栏','position':[0,790,0],'components':[rect(1000,250),{'type':'Image','sprite':'sprites/ui/panel','imageType':'sliced','border':[48,48,48,48],'color':'#fff6e6','raycastTarget':False}],'children':[
  {'name':'等级','position':[-250,50,0],'components':[rect(440,100)],'children':[
     img('当前徽章','sprites/ui/button_round',96,96,(-185,0),children=[text('当前等级','1',44,80,70)]) ,
     img('进度框','sprites/ui/expbar_frame',290,44,(0,0),children=[{'name':'进度','components':[rect(290,44)],'children':segs}]),
     img('下一徽章','sprites/ui/button_round',96,96,(185,0),color='#ffe3b8',children=[text('下一等级','2',44,80,70)])]},
  {'name':'金币','position':[300,50,0],'components':[rect(330,90)],'children':[
     img('底','sprites/ui/counter_plate',320,90,(0,0),sliced=[40,30,40,30]),img('图标','sprites/ui/icon_resource',84,84,(-120,2)),text('数量','0',48,200,70,(30,2))]},
  {'name':'限制','position':[-250,-55,0],'components':[rect(400,90)],'children':[
     img('时间图标','sprites/explore/clock',76,76,(-140,0)),img('步数图标','sprites/explore/paw',76,76,(-140,0),active=False),
     text('倒计时','30s',60,260,80,(40,0))]},
  {'name':'星级','position':[300,-55,0],'components':[rect(330,100)],'children':[
     img('槽','sprites/ui/star_slot',0,0,(0,0)),star('11',-95,0,86),star('22',0,0,86),star('33',95,0,86)]},
]}
topbar['children'][3]['children']=topbar['children'][3]['children'][1:]
goalbtn=button('目标按钮','目标','打开目标',260,130,(-360,-820),'sprites/ui/button_pink',None,3)
backbtn=button('返回按钮','返回','返回',260,130,(360,-820),'sprites/ui/button',None,3)
popup={'name':'弹窗','position':[0,0,0],'components':[rect(0,0,'stretch'),{'type':'Image','color':'#00000070'}],'children':[
  {'name':'提示','position':[0,40,0],'components':[rect(920,900),{'type':'Image','sprite':'sprites/ui/window_prompt','raycastTarget':False}],'children':[
    text('标题','关卡目标',64,600,90,(0,340),'#4a3428'),
    text('关卡目标','',46,760,330,(0,110),'#4a3428','center',True),
    star('目标1',-250,-120,90),text('目标1t','6',44,120,60,(-250,-200)),
    star('目标2',0,-120,90),text('目标2t','12',44,120,60,(0,-200)),
    star('目标3',250,-120,90),text('目标3t','20',44,120,60,(250,-200)),
    button('开始','开始','关闭设置目标',360,140,(0,-340),'sprites/ui/button',None,5)]}]}
banner={'name':'关卡状态','active':False,'position':[0,545,0],'components':[rect(720,170),{'type':'Image','sprite':'sprites/ui/button_pink','imageType':'sliced','border':[64,28,64,24],'raycastTarget':False}],
        'children':[text('状态','成功！',84,640,140,(0,6),'#ffffff')]}
def row(label,name,y,val='0'):
    return [text(label+'标签',label,46,300,70,(-180,y),'#8a6a50','MiddleLeft'),img(name+'图标','sprites/ui/icon_resource',64,64,(70,y)),text(name,val,54,220,70,(230,y),'#4a3428','MiddleLeft')]
success={'name':'结算','active':False,'position':[0,-130,0],'components':[rect(940,1080),{'type':'Image','sprite':'sprites/ui/window_award','raycastTarget':False}],'children':[
   text('标题','关卡完成',66,600,90,(0,420)),
   {'name':'2','position':[0,260,0],'components':[rect(600,200)],'children':[dict(star('1',-190,-10,150),components=star('1',-190,-10,150)['components']+[{'type':'musicB'}]),dict(star('2',0,20,190),components=star('2',0,20,190)['components']+[{'type':'musicB'}]),dict(star('3',190,-10,150),components=star('3',190,-10,150)['components']+[{'type':'musicB'}])]},
   *row('基础奖励','结算金币',90),
   text('倍数标签','星级加成',46,300,70,(-180,0),'#8a6a50','MiddleLeft'),text('结算倍数','100%',54,260,70,(190,0),'#ff6f91','MiddleLeft'),
   *row('最终奖励','结算金币2',-90),
   button('下一关','领取并继续','下一关',380,140,(-200,-250),'sprites/ui/button'),
   button('关闭结算','领取并返回','关闭结算',380,140,(200,-250),'sprites/ui/button_pink'),
   button('三倍奖励','三倍领取','三倍奖励',380,140,(-200,-410),'sprites/ui/button','sprites/ui/icon_video'),
   button('重来','再玩一次','重来',380,140,(200,-410),'sprites/ui/button_pink')]}
fail={'name':'失败','active':False,'position':[0,-60,0],'components':[rect(940,900),{'type':'Image','sprite':'sprites/ui/window_prompt','raycastTarget':False}],'children':[
   text('标题','挑战失败',66,600,90,(0,330)),
   text('提示','看一段视频, 可以复活并获得三倍奖励, 或者直接跳过这一关',44,760,200,(0,170),'#4a3428','center',True),
   button('复活并3倍','复活并三倍','复活并3倍',380,140,(-200,-20),'sprites/ui/button','sprites/ui/icon_video'),
   button('跳关','跳过此关','跳关',380,140,(200,-20),'sprites/ui/button','sprites/ui/icon_video'),
   button('重来','再试一次','重来',380,140,(-200,-190),'sprites/ui/button_pink'),
   button('返回','返回','返回',380,140,(200,-190),'sprites/ui/button_pink')]}
ui={'name':'UI','children':[{'name':'Canvas','components':[{'type':'Canvas','sortingOrder':500}],'children':[topbar,goalbtn,backbtn,{'name':'结算遮罩','active':False,'components':[rect(0,0,'stretch'),{'type':'Image','color':'#4a342870'}]},banner,success,fail,popup]}]}
lm={'node':{'name':'关卡模板','active':False,'components':[{'type':'LevelManager'}],'children':[ui,templates]}}
json.dump(lm,open(A+'/prefabs/explore/关卡.json','w'),ensure_ascii=False,indent=1)
hero={'name':'主角','tag':'主角','components':[{'type':'roleMove','速度':9,'met':'sprites/explore/ground_painted','剑':'./剑','资源数量':'./主角/资源数量'},{'type':'SortingGroup','sortingLayer':'Default','sortingOrder':0}],
      'children':[sprite('影子','sprites/cats/shadow',0.7,pos=(0,-0.3,0),order=-1),
                  {'name':'主角','position':[0,0.1,0],'components':[{'type':'SpriteRenderer','sprite':'sprites/cats/white_idle','size':[0.95,0.95],'sortingOrder':1}],'children':[
                     {'name':'资源数量','active':False,'position':[0,0.62,0],'components':[{'type':'SpriteRenderer','sprite':'sprites/ui/tip_badge','size':[0.62,0.42],'sortingOrder':3}],'children':[
                        {'name':'数值','components':[{'type':'WorldText','text':'0','fontSize':0.3,'color':'#4a3428','alignment':'center','sortingOrder':4}]}]}]},
                  sprite('剑','sprites/explore/sword',0.5,pos=(0.32,0.25,0),order=2,active=False)]}
root={'node':{'name':'1','children':[{'name':'地面'},{'name':'新地面'},{'name':'障碍'},{'name':'单位'},hero]}}
json.dump(root,open(A+'/lowgame/scene/1.json','w'),ensure_ascii=False,indent=1)
scene={'nodes':[
  {'name':'Main Camera','tag':'MainCamera','position':[0,0,-10],'components':[{'type':'Camera','orthographicSize':9.6,'background':'#cfe8a9'},{'type':'SortingLayers','layers':['Background','Props','Default','Foreground','Effects']}]},
  {'name':'转场','prefab':'prefabs/explore/转场'},
  {'name':'探索','components':[{'type':'tansuoShiwan','游戏类型':1,'资源':120}]},
  {'name':'关卡模板','prefab':'prefabs/explore/关卡'}]}
json.dump(scene,open(A+'/scenes/level.json','w'),ensure_ascii=False,indent=1)

curtain={'name':'转场','components':[{'type':'zhuanchang'}],'children':[
  {'name':'副相机','active':False,'position':[0,0,-11],'components':[{'type':'Camera','projection':'perspective','fieldOfView':60,'background':'#b5d88a','depth':1}]},
  {'name':'幕布','components':[{'type':'Canvas','sortingOrder':2000},{'type':'CanvasGroup','alpha':0,'blocksRaycasts':False}],'children':[
     {'name':'幕','active':False,'components':[rect(0,0,'stretch'),{'type':'Image','color':'#ffe3b8'}],'children':[
        img('爪印','sprites/explore/paw',520,520,(0,80)),
        text('标题','出发探索喵~',72,800,120,(0,-330),'#4a3428')]}]}]}
json.dump({'node':curtain},open(A+'/prefabs/explore/转场.json','w'),ensure_ascii=False,indent=1)
